// SPDX-License-Identifier: GPL-3.0-or-later
// Every host and fixed address the program talks to, in one table. All hosts are invented and
// live under reserved top-level names (.test, and .example for the old names some sites left).
#pragma once

namespace hosts {

// The maker's home page; also the default key text of the pattern cipher.
inline constexpr const char* HomePage = INKREEL_KEY_TEXT;
// Answers "1" when a version newer than this build exists.
inline constexpr const char* UpdatePage = "http://inkreel-home.test/update/v6.4.1.txt";
inline constexpr const char* HelpPage = "http://inkreel-home.test/help.html";
inline constexpr const char* SearchPage = "http://comic-search.inkreel.test/";
// Fixed User-Agent of both clients until the first analysis sets the browser one.
inline constexpr const char* MakerUserAgent = "Inkreel/6.4.1 (+http://inkreel-home.test/)";
// The browser User-Agent every analysis sends.
inline constexpr const char* BrowserUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)";

// Relay service endpoints, one per site that needs one.
inline constexpr const char* Relay4 = "http://relay.inkreel-home.test/site4";
inline constexpr const char* Relay5 = "http://relay.inkreel-home.test/site5";
inline constexpr const char* Relay8 = "http://relay.inkreel-home.test/site8";
inline constexpr const char* Relay10 = "http://relay.inkreel-home.test/site10";
inline constexpr const char* Relay11 = "http://relay.inkreel-home.test/site11";
inline constexpr const char* Relay14 = "http://relay.inkreel-home.test/site14";
inline constexpr const char* Relay16 = "http://relay.inkreel-home.test/site16";
inline constexpr const char* Relay16Servers = "http://relay.inkreel-home.test/site16/servers";
inline constexpr const char* Relay22 = "http://relay.inkreel-home.test/site22";
inline constexpr const char* Relay27 = "http://relay.inkreel-home.test/site27";

// Site 3.
inline constexpr const char* Site3Main = "www.manhua3.test";
inline constexpr const char* Site3Second = "book.manhua3.test";
// The picture server its server.js names.
inline constexpr const char* Site3Picture = "pic.manhua3.test";

// Site 4: two domains with line hosts, and a domain it used before.
inline constexpr const char* Site4OldHost = "www.comic4-old.example";
inline constexpr const char* Site4Domain1 = "comic4a.test";
inline constexpr const char* Site4Domain2 = "comic4b.test";
inline constexpr const char* Site4Partner1 = "partner.comic4a.test";
inline constexpr const char* Site4Main1 = "www.comic4a.test";
inline constexpr const char* Site4Telecom1 = "ctc.comic4a.test";
inline constexpr const char* Site4Numbered1 = "www1.comic4a.test";
inline constexpr const char* Site4Netcom1 = "cnc.comic4a.test";
inline constexpr const char* Site4Main2 = "www.comic4b.test";
inline constexpr const char* Site4Telecom2 = "ctc.comic4b.test";
inline constexpr const char* Site4Numbered2 = "www2.comic4b.test";
inline constexpr const char* Site4Netcom2 = "cnc.comic4b.test";
// The line hosts the chapter scraper builds picture addresses with.
inline constexpr const char* Site4TelecomHost = "ctc.comic4b.test";
inline constexpr const char* Site4NetcomHost = "cnc.comic4b.test";

// Site 5.
inline constexpr const char* Site5Main = "www.manhua5.test";
inline constexpr const char* Site5OldDomain = "manhua5.example/";
inline constexpr const char* Site5Domain = "manhua5.test/";
inline constexpr const char* Site5HostSuffix = ".view.manhua5.test";
inline constexpr const char* Site5Viewer = "view.manhua5.test";
inline constexpr const char* Site5Reader = "read.manhua5.test";
// What the relay names per line: the picture server and the leading part of the page host.
inline constexpr const char* Site5PictureTelecom = "img-ctc.manhua5.test";
inline constexpr const char* Site5PictureNetcom = "img-cnc.manhua5.test";
inline constexpr const char* Site5PrefixTelecom = "ctc";
inline constexpr const char* Site5PrefixNetcom = "cnc";

// Site 6.
inline constexpr const char* Site6Domain = "comic6.test";
inline constexpr const char* Site6Telecom = "ctc.comic6.test";
inline constexpr const char* Site6Netcom = "cnc.comic6.test";

// Sites 8 to 35.
inline constexpr const char* Site8Main = "www.comic8.test";
inline constexpr const char* Site8Domain = "comic8.test";
// The picture server site 8's scripts name, and a foreign host its pages link to.
inline constexpr const char* Site8Picture = "img.comic8.test";
inline constexpr const char* Site8Foreign = "ads.elsewhere8.test";
inline constexpr const char* Site9Main = "www.manga9.test";
// Where some of site 9's pages put their pictures.
inline constexpr const char* Site9Picture = "img.manga9.test";
inline constexpr const char* Site10Domain = "comic10.test";
inline constexpr const char* Site10Second = "mirror.comic10b.test";
inline constexpr const char* Site10Telecom = "ctc.comic10.test";
inline constexpr const char* Site10Netcom = "cnc.comic10.test";
// Site 10's picture servers: the defaults, and those its relay names per line.
inline constexpr const char* Site10DefaultTelecom = "pic-ctc.comic10.test";
inline constexpr const char* Site10DefaultNetcom = "pic-cnc.comic10.test";
inline constexpr const char* Site10PictureTelecom = "img-ctc.comic10.test";
inline constexpr const char* Site10PictureNetcom = "img-cnc.comic10.test";
inline constexpr const char* Site11Main = "www.manhua11.test";
inline constexpr const char* Site12Main = "www.comic12.test";
inline constexpr const char* Site12Picture = "pic1.comic12img.test";
// The picture host's mirrors differ from it only in the first label.
inline constexpr const char* Site12Mirror2 = "pic2.comic12img.test";
inline constexpr const char* Site12Mirror3 = "pic3.comic12img.test";
inline constexpr const char* Site13Main = "www.gallery13.test";
inline constexpr const char* Site13Second = "img.gallery13.test";
inline constexpr const char* Site14Domain = "comic14.test";
inline constexpr const char* Site14Main = "www.comic14.test";
inline constexpr const char* Site14OldDomain = "comic14.example";
inline constexpr const char* Site15Domain1 = "comic15a.test";
inline constexpr const char* Site15Domain2 = "comic15b.test";
inline constexpr const char* Site16Main = "www.comic16.test";
inline constexpr const char* Site17Host1 = "www.comic17a.test";
inline constexpr const char* Site17Host2 = "mh.comic17a.test";
inline constexpr const char* Site17Host3 = "www.comic17b.test";
inline constexpr const char* Site17Host4 = "mh.comic17b.test";
inline constexpr const char* Site18Domain = "comic18.test";
inline constexpr const char* Site18Picture = "pic.comic18.test";
inline constexpr const char* Site19Main = "www.comic19.test";
inline constexpr const char* Site19Picture = "pic.comic19.test";
inline constexpr const char* Site20Domain = "comic20.test";
// Site 20's volume pages, whichever of its hosts listed the volumes.
inline constexpr const char* Site20Volumes = "www.comic20.test";
inline constexpr const char* Site20Picture = "pic.comic20.test";
inline constexpr const char* Site21Domain = "comic21.test";
inline constexpr const char* Site21Main = "www.comic21.test";
inline constexpr const char* Site21Picture = "pic.comic21.test";
inline constexpr const char* Site22Domain1 = "comic22.test";
inline constexpr const char* Site22Domain2 = "comic22b.test";
inline constexpr const char* Site22Domain3 = "comic22c.test";
inline constexpr const char* Site22Domain4 = "comic22d.test";
inline constexpr const char* Site22Alternative = "alt.comic22.test";
inline constexpr const char* Site22Single = "www.comic22.test";
inline constexpr const char* Site22Doubled = "www.www.comic22.test";
inline constexpr const char* Site23Domain = "comic23.test";
inline constexpr const char* Site23Main = "www.comic23.test";
inline constexpr const char* Site23Picture = "pic.comic23.test";
inline constexpr const char* Site24Picture = "pic.comic23.test";
inline constexpr const char* Site25Main = "www.comic25.test";
inline constexpr const char* Site25Domain = "comic25.test";
inline constexpr const char* Site25Picture = "pic.comic25.test";
inline constexpr const char* Site26Main = "www.comic26.test";
// Site 26's picture servers, one per line.
inline constexpr const char* Site26Telecom = "ctc.comic26.test";
inline constexpr const char* Site26Netcom = "cnc.comic26.test";
inline constexpr const char* Site27Main = "www.comic27.test";
// Where site 27's pages link some chapter folders and pictures absolutely, and the picture server
// its relay names.
inline constexpr const char* Site27Second = "www2.comic27.test";
inline constexpr const char* Site27Picture = "img.comic27.test";
inline constexpr const char* Site27Picture2 = "img2.comic27.test";
inline constexpr const char* Site28Main = "www.comic28.test";
inline constexpr const char* Site28Picture = "img.comic28.test";
inline constexpr const char* Site29Main = "www.comic29.test";
inline constexpr const char* Site30Domain = "comic30.test";
// Where site 30's pages put the chapters they link by path.
inline constexpr const char* Site30Main = "www.comic30.test";
inline constexpr const char* Site30Picture = "img.comic30.test";
inline constexpr const char* Site31Main = "www.comic31.test";
inline constexpr const char* Site31Old = "www.comic31.example";
inline constexpr const char* Site31Picture = "img.comic31.test";
// Site 31's chapter pages, which its index links under ".com" for ".cn".
inline constexpr const char* Site31Chapters = "view31.cn.test";
inline constexpr const char* Site32Main = "www.comic32.test";
inline constexpr const char* Site32Picture = "pic.comic32.test";
inline constexpr const char* Site33Main = "www.comic33.test";
inline constexpr const char* Site34Main = "www.comic34.test";
inline constexpr const char* Site35Domain = "comic35.test";
inline constexpr const char* Site35Main = "www.comic35.test";
inline constexpr const char* Site35Picture = "pic.comic35.test";

// Sites recognised without scrapers.
inline constexpr const char* Site0Main = "special.dongman0.test";
inline constexpr const char* Site1Main = "comic.kandian1.test";
inline constexpr const char* Site2Host1 = "soft.xiazai2.test";
inline constexpr const char* Site2Host2 = "down.xiazai2.test";
inline constexpr const char* Site7Main = "www.list7.test";

} // namespace hosts

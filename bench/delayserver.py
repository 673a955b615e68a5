#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A picture server on 127.0.0.1 that answers every request after a delay, as a distant site does.
"""Usage: delayserver.py FOLDER DELAY_MS PORT_FILE MAX_REQUESTS

Serves the files of FOLDER over HTTP/1.1 keep-alive on a free port of 127.0.0.1, writes the port
to PORT_FILE, and answers each GET after DELAY_MS. It ends by itself after MAX_REQUESTS requests
or 10 minutes, whichever comes first.
"""

import asyncio
import os
import sys


async def main():
    folder, delay, port_file, limit = sys.argv[1], int(sys.argv[2]) / 1000, sys.argv[3], int(sys.argv[4])
    served = 0
    done = asyncio.Event()

    async def client(reader, writer):
        nonlocal served
        try:
            while not done.is_set():
                head = await reader.readuntil(b"\r\n\r\n")
                path = head.split(b" ", 2)[1].decode("latin-1").split("?")[0]
                name = os.path.basename(path)
                await asyncio.sleep(delay)
                try:
                    with open(os.path.join(folder, name), "rb") as f:
                        body = f.read()
                    status = b"200 OK"
                except OSError:
                    body, status = b"missing", b"404 Not Found"
                writer.write(b"HTTP/1.1 " + status + b"\r\nContent-Length: " + str(len(body)).encode()
                             + b"\r\nContent-Type: image/jpeg\r\n\r\n" + body)
                await writer.drain()
                served += 1
                if served >= limit:
                    done.set()
        except (asyncio.IncompleteReadError, ConnectionError, asyncio.LimitOverrunError):
            pass
        finally:
            writer.close()

    server = await asyncio.start_server(client, "127.0.0.1", 0)
    with open(port_file + ".tmp", "w") as f:
        f.write(str(server.sockets[0].getsockname()[1]))
    os.rename(port_file + ".tmp", port_file)
    try:
        await asyncio.wait_for(done.wait(), timeout=600)
    except asyncio.TimeoutError:
        pass
    server.close()


asyncio.run(main())

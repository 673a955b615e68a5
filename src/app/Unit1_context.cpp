// SPDX-License-Identifier: GPL-3.0-or-later
// TMain as the context a scraper runs in, and the status line.
#include "Unit1.h"

#include "flatwidgets.h"
#include "gbktext.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

#include <algorithm>

bool TMain::telecomLine() const
{
    return ctcset->isChecked();
}

void TMain::setTitle(const std::string& text)
{
    titlePanel->setText(gbkToQt(text));
}

void TMain::setInfo(const std::string& text)
{
    info->setText(gbkToQt(text));
}

void TMain::setUpdate(const std::string& text)
{
    updateBox->setText(gbkToQt(text));
}

std::string TMain::title() const
{
    return qtToGbk(titlePanel->text());
}

void TMain::setStatusText(const std::string& text)
{
    setStatus(gbkToQt(text), StatusColour::Working);
}

void TMain::setGauge(int percent)
{
    fltg->setValue(std::clamp(percent, 0, 100));
}

void TMain::setUrlText(const std::string& text)
{
    url->setText(gbkToQt(text));
}

void TMain::processMessages()
{
    QCoreApplication::processEvents();
}

void TMain::setStatus(const QString& text, StatusColour colour)
{
    static const char* const looks[] = {
        "background: rgb(166, 202, 240); color: #1c2a38;", // working
        "background: rgb(34, 136, 204); color: white;",    // success
        "background: rgb(221, 0, 0); color: white;",       // failure
    };
    status->setStyleSheet(QString::fromLatin1(looks[static_cast<int>(colour)]));
    status->setText(text);
    // A failure's reason belongs to the status that reports it, and to no later one.
    status->setToolTip(m_statusTip);
    m_statusTip.clear();
}


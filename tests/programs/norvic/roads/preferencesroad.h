#pragma once

// The warehouse preferences as the roads reach them: from Norvic's menu,
// with the card terminal's page in front.

#include "tests/support/road/road.h"

#include <QCheckBox>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <functional>

namespace preferencesroad
{

// "Süsteem → Eelistused" on the terminal's page; the work is done in the
// window, which is then closed with OK.
inline void inTerminalPreferences(road::Norvic &norvic, const std::function<void(QWidget &)> &work)
{
    norvic.boxes().handle([&](QWidget &preferences) {
        auto *box = preferences.findChild<QCheckBox *>(QStringLiteral("cbKaardiTerminalOlemas"));
        ASSERT_TRUE(box);
        for (QTabWidget *tabs : preferences.findChildren<QTabWidget *>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(box)) tabs->setCurrentIndex(i);
        road::settle(20);
        work(preferences);
        road::click(preferences, QStringLiteral("OK"));
    });
    norvic.menu({ QString::fromUtf8("Süsteem"), QStringLiteral("Eelistused") });
}

} // namespace preferencesroad

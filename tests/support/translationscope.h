// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/translations.h"

#include <QCoreApplication>
#include <QTranslator>

#include <utility>
#include <vector>

// The user interface's translations loaded (loadTranslations) as the tray
// program loads them, for the locale the environment `variables` give
// ({"LANG", "de_DE.UTF-8"}); the other locale variables are unset meanwhile.
// Gone again, with the environment as it was, when the scope ends.
class TranslationScope {
public:
    explicit TranslationScope(const std::vector<std::pair<const char*, QByteArray>>& variables) {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            m_saved.emplace_back(name, qgetenv(name));
            qunsetenv(name);
        }
        for (const auto& [name, value] : variables)
            qputenv(name, value);
        loadTranslations();
    }
    ~TranslationScope() {
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        for (const auto& [name, value] : m_saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    TranslationScope(const TranslationScope&) = delete;
    TranslationScope& operator=(const TranslationScope&) = delete;

private:
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

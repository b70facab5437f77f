// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/translations.h"

#include "platform/process.h"
#include "power/programfiles.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// True when `language` ("en-GB", "C") reads the program's own texts.
bool readsSourceTexts(const QString& language) {
    return language == u'C' || language == QLatin1StringView("POSIX") || language == QLatin1StringView("en") ||
           language.startsWith(QLatin1StringView("en-"));
}

// Installs the translation `name`_`language` found in one of `folders`;
// false when there is none. "de-AT" finds quellwatt_de_AT.qm, else
// quellwatt_de.qm.
bool install(const QString& name, const QString& language, const QStringList& folders) {
    const QString file = name + u'_' + QString(language).replace(u'-', u'_');
    for (const QString& folder : folders) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(file, folder, QStringLiteral("_")) && !translator->isEmpty()) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
        delete translator;
    }
    return false;
}

// The locale of messages, as the C library takes it: LC_ALL, else
// LC_MESSAGES, else LANG ("C" when none is set).
QString messagesLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const QString value = qEnvironmentVariable(name); !value.isEmpty())
            return value;
    return QStringLiteral("C");
}

// gettext's rule, which QLocale does not follow: in the C locale LANGUAGE is
// not read, and messages are the program's own.
bool isCLocale(const QString& locale) {
    return locale == u'C' || locale == QLatin1StringView("POSIX") || locale.startsWith(QLatin1StringView("C."));
}

} // namespace

void loadTranslations() {
    if (isCLocale(messagesLocale()))
        return;
    QStringList folders;
    for (const std::string& folder : translationFolders(platform::executableFolder()))
        folders << QString::fromStdString(folder);
    for (const QString& language : QLocale::system().uiLanguages()) {
        if (readsSourceTexts(language))
            return;
        if (install(QStringLiteral("quellwatt"), language, folders)) {
            install(QStringLiteral("qtbase"), language, {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
            return;
        }
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The user interface in the user's language: the program's translation
// (quellwatt_<language>.qm, found as translationFolders says,
// power/programfiles.h) and Qt's own for its standard buttons (qtbase), for
// the first language of the user's list (LANGUAGE, then LC_ALL, LC_MESSAGES,
// LANG, as QLocale::system() reads them) that is English or has one. English,
// the C locale (also with LANGUAGE set, as gettext has it) and a language
// without a translation show the program's own texts, and nothing is loaded. Call once the application object exists,
// before any window.
void loadTranslations();

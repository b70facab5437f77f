// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hotkeys/hotkeyeditorprompts.h"
#include "hotkeys/hotkeylist.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

// The configuration dialog's "Hot keys" page: the list of bindings (a copy
// of the table), the field that records a pressed combination, the fields
// of a binding and Add / Update / Delete. Only the dialog's OK takes the
// list (table()).
class HotkeyEditorPage : public QWidget {
    Q_OBJECT
public:
    HotkeyEditorPage(const HotkeyTable& table, const QStringList& commands, HotkeyEditorPrompts& prompts,
                     QWidget* parent = nullptr);

    HotkeyTable table() const { return m_list.table(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recordKey(const QKeyEvent& event); // egetcodesKeyDown
    void addClicked();                      // baddhotkeyClick
    void updateClicked();                   // bupdateselectedClick
    void deleteClicked();                   // bdeleteselectedClick, hotkeysKeyDown
    void rowDoubleClicked();                // hotkeysDblClick
    void findProgramClicked();              // bfindexeClick
    void showRows();
    int selectedRow() const;

    HotkeyList m_list;
    HotkeyEditorPrompts& m_prompts;
    QTableWidget* m_rows;       // hotkeys
    QLineEdit* m_recorder;      // egetcodes
    QLineEdit* m_modifiers;     // evkmod
    QLineEdit* m_keyCode;       // evk
    QLineEdit* m_caption;       // evkcaption
    QComboBox* m_command;       // ehotkeycommand
    QToolButton* m_findProgram; // bfindexe
    QPushButton* m_add;         // "Add new" (baddhotkey)
    QPushButton* m_update;      // "Update selected" (bupdateselected)
    QPushButton* m_delete;      // "Delete selected" (bdeleteselected)
};

// The Windows virtual-key code of a pressed key: from the platform's key
// where the event carries one, else from the Qt key (letters, digits,
// F1-F24, the modifiers and the common named keys); 0 for none.
int virtualKeyOfEvent(const QKeyEvent& event);

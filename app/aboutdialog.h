// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About window: the program's name, version, what it does and its
// licence; closed with its button.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    QLabel* imageLabel;
    QLabel* nameLabel;
    QLabel* versionLabel;
    QLabel* descriptionLabel;
    QLabel* licenseLabel;
    QPushButton* closeButton;
};

// The version shown, from the build.
QString programVersion();

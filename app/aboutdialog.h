#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About window: the program's name, version and what it does; closed
// with its button.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    QLabel* limage;
    QLabel* lname;
    QLabel* lversion;
    QLabel* ldescription;
    QPushButton* bclose;
};

// The version shown, from the build.
QString zolversion();

#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About window: the program's name, version and what it does; closed
// with its button.
class Taboutform : public QDialog {
    Q_OBJECT
public:
    explicit Taboutform(QWidget* parent = nullptr);

    QLabel* limage;
    QLabel* lname;
    QLabel* lversion;
    QLabel* ldescription;
    QPushButton* bclose;
};

// The version shown, from the build.
QString zolversion();

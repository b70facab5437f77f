// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QWidget>

// A transparent picture showing one image of zolbatimages, or nothing
// (stateImageBox, chargeImageBox, chk1..chk3); an image to a screen reader.
class ImageBox : public QWidget {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);
    // -1: empty.
    void setImage(int index);
    int image() const { return m_index; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_index = -1;
    QIcon m_icon; // image m_index, made once per change rather than at every paint
};

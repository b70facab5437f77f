// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

class QKeyEvent;

// Whether `event` is a key that presses the focused button: Space, Return
// or Enter (the keypad's too), without modifiers.
bool isButtonPressKey(const QKeyEvent& event);

// A picture: a built-in SVG drawing, or a picture file loaded in its place
// (a skin). Shown stretched to the widget or centred and scaled
// proportionally; clickable. One that acts as a button (setActsAsButton) is a
// button to a screen reader too, pressed as a click presses it; its name is
// its accessible name, its hint the description. It takes the focus as a
// button does, shows it with a ring once the keyboard has moved the focus in
// its window, and Space or Enter presses it.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Stretch, Proportional };
    explicit PictureBox(Fit fit, QWidget* parent = nullptr);
    ~PictureBox() override;

    void setBuiltin(const QString& svgPath);
    // Loads a picture file in place of the built-in one. A file that can't be
    // read as a picture leaves the current one and returns false.
    bool loadPicture(const QString& file);
    bool hasLoadedPicture() const { return !m_picture.isNull(); }
    QString builtin() const { return m_builtin; }
    void setActsAsButton(bool button);
    bool actsAsButton() const { return m_button; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRectF target(const QSizeF& size) const;
    const QPixmap& builtinPicture();

    Fit m_fit;
    QString m_builtin;
    QPixmap m_rendered; // the built-in drawing at the widget's size
    QImage m_picture;
    bool m_button = false;
};

#pragma once

// A one-line edit box without a length limit of its own. Its whole text is selected when it
// takes the focus from the keyboard or as its window's first focus (AutoSelect), not from a
// mouse click.

#include <QLineEdit>

class TEdit : public QLineEdit
{
public:
    TEdit(QWidget *parent, int left, int top, int width, int height, const QString &text);

    QString Text() const { return text(); }

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    bool Entered = false;
};

#pragma once
#include "platform/CustomControl.h"
#include <QStringList>

class QPlainTextEdit;

// A multi-line text control. Read-only text can still be selected; long lines wrap at word
// boundaries; Tab moves on to the next control.
class TMemo : public TCustomControl {
    Q_OBJECT
public:
    explicit TMemo(TForm *owner);
    QStringList Lines() const;
    void SetLines(const QStringList &lines);
    QString Text() const;
    bool ReadOnly() const;
    void SetReadOnly(bool v);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool v);
    bool Border() const { return m_border; }
    void SetBorder(bool v);
    QPlainTextEdit *Editor() const { return m_edit; }

protected:
    void FontChanged() override;
    void ColorChanged() override;
    void resizeEvent(QResizeEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    void applyLook();
    QPlainTextEdit *m_edit;
    bool m_wordWrap = true;
    bool m_border = true;
};

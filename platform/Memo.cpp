#include "platform/Memo.h"
#include "platform/qt/QtConvert.h"
#include <QKeyEvent>
#include <QPlainTextEdit>

TMemo::TMemo(TForm *owner) : TCustomControl(owner), m_edit(new QPlainTextEdit(this))
{
    SetColor(clWindow);
    m_edit->setTabChangesFocus(true);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->document()->setDocumentMargin(1);
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    setFocusProxy(m_edit);
    applyLook();
}

QStringList TMemo::Lines() const
{
    return m_edit->toPlainText().split(QLatin1Char('\n'));
}

void TMemo::SetLines(const QStringList &lines)
{
    m_edit->setPlainText(lines.join(QLatin1Char('\n')));
}

QString TMemo::Text() const
{
    return m_edit->toPlainText();
}

bool TMemo::ReadOnly() const
{
    return m_edit->isReadOnly();
}

void TMemo::SetReadOnly(bool v)
{
    m_edit->setReadOnly(v);
    if (v)
        m_edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    else
        m_edit->setTextInteractionFlags(Qt::TextEditorInteraction);
}

void TMemo::SetWordWrap(bool v)
{
    m_wordWrap = v;
    applyLook();
}

void TMemo::SetBorder(bool v)
{
    m_border = v;
    applyLook();
}

void TMemo::FontChanged()
{
    applyLook();
}

void TMemo::ColorChanged()
{
    applyLook();
}

void TMemo::applyLook()
{
    m_edit->setFrameStyle(m_border ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
    m_edit->setLineWrapMode(m_wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    m_edit->setWordWrapMode(QTextOption::WordWrap);
    m_edit->setFont(Font().ToQFont());
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Base, ToQColor(Color()));
    pal.setColor(QPalette::Window, ToQColor(Color()));
    pal.setColor(QPalette::Text, ToQColor(Font().Color));
    m_edit->setPalette(pal);
    m_edit->setGeometry(rect());
}

void TMemo::resizeEvent(QResizeEvent *)
{
    m_edit->setGeometry(rect());
}

void TMemo::keyPressEvent(QKeyEvent *e)
{
    // Keys the editor left alone: Enter stays with the memo (it takes returns), the rest go on
    // to the form (Esc for its cancel button).
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    e->ignore();
}

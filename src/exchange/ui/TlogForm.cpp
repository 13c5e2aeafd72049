#include "exchange/ui/TlogForm.h"

#include "platform/CodePage.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

TlogForm::TlogForm(QWidget* parent)
    : QDialog(parent)
    , m_logMem(new QPlainTextEdit(this))
    , m_okBtn(new QPushButton(QStringLiteral("&OK"), this))
{
    setObjectName(QStringLiteral("logForm"));
    setWindowTitle(QStringLiteral("Log Window"));

    m_logMem->setObjectName(QStringLiteral("logMem"));
    m_logMem->setEnabled(false);
    m_logMem->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The line being typed after the last line break is a block too. A block limit also
    // turns the undo history off.
    m_logMem->setMaximumBlockCount(KeptLines + 1);
    m_logMem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_logMem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_okBtn->setObjectName(QStringLiteral("OKBtn"));
    connect(m_okBtn, &QPushButton::clicked, this, &TlogForm::OKBtnClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_logMem);
    layout->addLayout(buttons);
    resize(480, 360);
}

void TlogForm::tAppend(const QByteArray& buffer, int byteCount)
{
    const qsizetype count = std::clamp<qsizetype>(byteCount, 0, buffer.size());
    QString text = CodePage::toUnicode(buffer.first(count));
    // A CR LF is one line break in the memo; the text edit would count it twice.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QTextCursor cursor(m_logMem->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

void TlogForm::OKBtnClick()
{
    close();
}

} // namespace velmora

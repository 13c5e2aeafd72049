/*
 * Asks for a text and a yes/no choice in a dialog laid out by hand from the font's size.
 * InputQueryReplaceAll builds the dialog, runs it through the installed runner or exec, and copies
 * the answer out only on acceptance. The constructor places the controls from top to bottom, each
 * measured from the one above, so the order of the geometry calls matters.
 */
#include "core/ui/ReplaceAllQuery.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace velmora {

namespace {

ReplaceAllQueryRunner& runner()
{
    static ReplaceAllQueryRunner installed;
    return installed;
}

// Dialog units to pixels.
struct DialogUnits {
    explicit DialogUnits(const QFontMetrics& metrics)
    {
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        averageWidth = metrics.horizontalAdvance(letters) / 52;
        height = metrics.boundingRect(letters).height();
    }
    // Multiplies before dividing so that less is lost to rounding. With an average width of 7 and
    // a height of 16, x(50) is 350 / 4 = 87 and y(14) is 224 / 8 = 28.
    int x(int units) const { return units * averageWidth / 4; }
    int y(int units) const { return units * height / 8; }
    int averageWidth = 0;
    int height = 0;
};

} // namespace

ReplaceAllQueryDialog::ReplaceAllQueryDialog(const QString& caption, const QString& prompt, const QString& value)
    : m_prompt(new QLabel(prompt, this))
    , m_edit(new QLineEdit(this))
    , m_replaceAll(new QCheckBox(QStringLiteral("Tüm aynı kelimeleri değiştir."), this))
    , m_ok(new QPushButton(QStringLiteral("Tamam"), this))
    , m_cancel(new QPushButton(QStringLiteral("İptal"), this))
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    const DialogUnits du(fontMetrics());

    m_prompt->setWordWrap(true);
    // Wraps the prompt within its fixed width to learn the height it needs; 10000 is just room
    // enough for many lines.
    const QRect promptArea = m_prompt->fontMetrics().boundingRect(QRect(0, 0, du.x(164), 10000), Qt::TextWordWrap, prompt);
    m_prompt->setGeometry(du.x(8), du.y(8), du.x(164), promptArea.height());

    m_edit->setMaxLength(255);
    m_edit->setText(value);
    m_edit->selectAll();
    // QRect::bottom() is top + height - 1, so the + 1 reaches the first free pixel row and the 5
    // is the gap.
    m_edit->setGeometry(du.x(8), m_prompt->geometry().bottom() + 1 + 5, du.x(164), m_edit->sizeHint().height());

    m_replaceAll->setGeometry(du.x(8), m_edit->geometry().bottom() + 1 + 5, du.x(164), m_replaceAll->sizeHint().height());

    const int buttonTop = m_replaceAll->geometry().bottom() + 1 + 15;
    m_ok->setGeometry(du.x(38), buttonTop, du.x(50), du.y(14));
    m_ok->setDefault(true);
    m_cancel->setGeometry(du.x(92), buttonTop, du.x(50), du.y(14));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(du.x(180), buttonTop + du.y(14) + 13);
    // Centres by rect(), so it has to follow setFixedSize, which gives the dialog its final size.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    m_edit->setFocus();
}

void SetReplaceAllQueryRunner(ReplaceAllQueryRunner installed)
{
    runner() = std::move(installed);
}

bool InputQueryReplaceAll(const QString& caption, const QString& prompt, QString& value, bool& replaceAll)
{
    ReplaceAllQueryDialog dialog(caption, prompt, value);
    // The dialog is passed by reference, so a runner can fill the edit and the box before it
    // returns a result.
    const int result = runner() ? runner()(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return false;
    value = dialog.edit()->text();
    replaceAll = dialog.replaceAllBox()->isChecked();
    return true;
}

} // namespace velmora

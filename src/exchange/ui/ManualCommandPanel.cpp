/*
 * Turns what the operator types or picks into exchange command texts. The helpers at the top
 * create the input fields with their default values and, at a click, read them back with checks
 * that throw AppError. The click methods pass the checked values to CommandText, or the free and
 * listed texts to CommandList, and the result leaves through send to the function given at
 * construction. Reading comes before sending, so a refused field means that nothing goes out.
 */
#include "exchange/ui/ManualCommandPanel.h"

#include "core/feedback/ErrorHandler.h"
#include "exchange/frontoffice/CommandList.h"
#include "exchange/frontoffice/CommandText.h"
#include "platform/Errors.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>

#include <algorithm>

#include <optional>
#include <tuple>

namespace velmora {
namespace {

// These limits count characters typed, not the range of the value: "1110" fills an extension field
// exactly. They set no lower bound, so a shorter extension such as "12" passes too.
constexpr int ExtensionLength = 4;
constexpr int StateLength = 1;

// The limit is set before the text because QLineEdit cuts a longer text down to its maximum
// length; a default must therefore fit the limit it is given.
QLineEdit* field(const char* name, const QString& text, int maxLength, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    edit->setText(text);
    return edit;
}

QLineEdit* extensionField(const char* name, QWidget* parent)
{
    return field(name, QStringLiteral("1110"), ExtensionLength, parent);
}

// This overload creates a state field; the one further down, which takes only a QLineEdit, reads
// it. The argument list decides which of the two is called.
QLineEdit* stateField(const char* name, QWidget* parent)
{
    return field(name, QStringLiteral("1"), StateLength, parent);
}

// The name becomes the objectName, by which the button can be found under its parent; the caption
// is what the operator sees.
QPushButton* commandButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setEnabled(false);
    return button;
}

// A field as a command carries it: without blanks around it, refused when it is empty or
// holds a blank that would split the command's fields.
QString commandField(const QLineEdit* edit, const QString& label)
{
    // Outer blanks are dropped before the check, so " 12 " is read as "12", while "1 2" still
    // holds a blank and is refused with the field's label in the message.
    const QString text = edit->text().trimmed();
    if (text.isEmpty() || std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); }))
        throw AppError(QStringLiteral("\"%1\" alanına boşluksuz bir değer girin.").arg(label));
    return text;
}

QString roomField(const QLineEdit* edit)
{
    return commandField(edit, QStringLiteral("Oda No"));
}

QString stateField(const QLineEdit* edit)
{
    return commandField(edit, QStringLiteral("Komut"));
}

// A time of day "HH:mm" (00:00 to 23:59), as the wake-up order sends it.
QString timeField(const QLineEdit* edit)
{
    const QString text = edit->text().trimmed();
    // The input mask of medtTime only demands digits around the colon, so "25:70" can be typed.
    // Parsing it as a time is what refuses it here, as it does "24:00".
    if (!QTime::fromString(text, QStringLiteral("HH:mm")).isValid())
        throw AppError(QStringLiteral("\"Saat\" geçerli bir saat olmalı (SS:DD, 00:00 - 23:59): %1").arg(text));
    return text;
}

} // namespace

ManualCommandPanel::ManualCommandPanel(SendCommand send, QWidget* parent)
    : QWidget(parent)
    , m_send(std::move(send))
{
    setObjectName(QStringLiteral("Panel6"));

    edtAC_Alarm = extensionField("edtAC_Alarm", this);
    medtTime = new QLineEdit(this);
    medtTime->setObjectName(QStringLiteral("medtTime"));
    medtTime->setInputMask(QStringLiteral("99:99"));
    medtTime->setText(QStringLiteral("10:30"));
    edtStat_Alarm = stateField("edtStat_Alarm", this);
    btnAlarm = commandButton("btnAlarm", QStringLiteral("Alarmı Kur"), this);

    edtAC_DDisturb = extensionField("edtAC_DDisturb", this);
    edtStat_DDisturb = stateField("edtStat_DDisturb", this);
    btnDDisturb = commandButton("btnDDisturb", QStringLiteral("Rahatsız Etmeyi Kur"), this);

    edtAC_SbscAut = extensionField("edtAC_SbscAut", this);
    edtStat_SbscAut = stateField("edtStat_SbscAut", this);
    btnSbscAut = commandButton("btnSbscAut", QStringLiteral("Abone Yetkilendirme"), this);

    edtAC_CheckIO = extensionField("edtAC_CheckIO", this);
    edtStat_CheckIO = stateField("edtStat_CheckIO", this);
    btnCheckIO = commandButton("btnCheckIO", QStringLiteral("Check In/Out Yap"), this);

    memBStream = new QPlainTextEdit(this);
    memBStream->setObjectName(QStringLiteral("memBStream"));
    btnSendBStr = commandButton("btnSendBStr", QStringLiteral("Dosyayı Gönder"), this);

    cbDefStr = new QComboBox(this);
    cbDefStr->setObjectName(QStringLiteral("cbDefStr"));
    btnDefStr = commandButton("btnDefStr", QStringLiteral("Tanımlanan Dosyayı Gönder"), this);
    btnLogWnd = commandButton("btnLogWnd", QStringLiteral("Log Window"), this);

    // Columns: extension or room, time, state, button.
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Oda No"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Saat"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Komut"), this), 0, 2);
    grid->addWidget(edtAC_Alarm, 1, 0);
    grid->addWidget(medtTime, 1, 1);
    grid->addWidget(edtStat_Alarm, 1, 2);
    grid->addWidget(btnAlarm, 1, 3);
    // Row 0 holds the headings and row 1 the alarm. The loop fills rows 2 to 4, moving on with the
    // button, the last widget of each row, and leaves the time column empty. The free text then
    // takes row 5, the listed commands row 6 and the log button row 7.
    int row = 2;
    for (auto [extension, state, button] : {std::tuple{edtAC_DDisturb, edtStat_DDisturb, btnDDisturb},
                                            std::tuple{edtAC_SbscAut, edtStat_SbscAut, btnSbscAut},
                                            std::tuple{edtAC_CheckIO, edtStat_CheckIO, btnCheckIO}}) {
        grid->addWidget(extension, row, 0);
        grid->addWidget(state, row, 2);
        grid->addWidget(button, row++, 3);
    }
    grid->addWidget(memBStream, row, 0, 1, 3);
    grid->addWidget(btnSendBStr, row++, 3);
    grid->addWidget(cbDefStr, row, 0, 1, 3);
    grid->addWidget(btnDefStr, row++, 3);
    grid->addWidget(btnLogWnd, row, 3);

    // The click methods throw AppError on a bad field, so each of these slots runs its method
    // through guarded rather than calling it bare.
    connect(btnAlarm, &QPushButton::clicked, this, [this] { guarded([this] { btnAlarmClick(); }); });
    connect(btnDDisturb, &QPushButton::clicked, this, [this] { guarded([this] { btnDDisturbClick(); }); });
    connect(btnSbscAut, &QPushButton::clicked, this, [this] { guarded([this] { btnSbscAutClick(); }); });
    connect(btnCheckIO, &QPushButton::clicked, this, [this] { guarded([this] { btnCheckIOClick(); }); });
    connect(btnSendBStr, &QPushButton::clicked, this, [this] { guarded([this] { btnSendBStrClick(); }); });
    connect(btnDefStr, &QPushButton::clicked, this, [this] { guarded([this] { btnDefStrClick(); }); });
}

void ManualCommandPanel::send(const QString& text)
{
    // Calling an empty std::function would throw std::bad_function_call; a panel built without a
    // send function drops the text instead.
    if (m_send)
        m_send(text);
}

void ManualCommandPanel::btnAlarmClick()
{
    // State "1" orders the wake-up at the time; anything else cancels it and needs no time.
    const QString room = roomField(edtAC_Alarm);
    const QString state = edtStat_Alarm->text();
    // With state "1" the time is checked and "25:70" stops the command here. With another state
    // the field's text is handed on unchecked, so a bad time cannot block a cancellation.
    const QString time = state == QLatin1String("1") ? timeField(medtTime) : medtTime->text();
    send(CommandText::manualWakeUp(room, time, state));
}

void ManualCommandPanel::btnDDisturbClick()
{
    // Both readers finish before doNotDisturb is called, so it receives two values without blanks
    // or is not called.
    send(CommandText::doNotDisturb(roomField(edtAC_DDisturb), stateField(edtStat_DDisturb)));
}

void ManualCommandPanel::btnSbscAutClick()
{
    send(CommandText::authorisation(roomField(edtAC_SbscAut), stateField(edtStat_SbscAut)));
}

void ManualCommandPanel::btnCheckIOClick()
{
    send(CommandText::manualCheckInOut(roomField(edtAC_CheckIO), stateField(edtStat_CheckIO)));
}

void ManualCommandPanel::btnSendBStrClick()
{
    // Commands go out one at a time in the order freeCommands returns them. If one send throws,
    // the earlier ones have already been handed over and the rest are skipped.
    for (const QString& command : CommandList::freeCommands(memBStream->toPlainText()))
        send(command);
}

void ManualCommandPanel::btnDefStrClick()
{
    // When listedCommand yields no value for the chosen entry, the click ends without a command
    // and without a message.
    if (const std::optional<QString> command = CommandList::listedCommand(cbDefStr->currentText()))
        send(*command);
}

} // namespace velmora

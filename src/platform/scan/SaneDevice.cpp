/*
 * Opens one SANE device and translates between its options and plain Qt values. Reading and
 * writing walk the same option indexes with the same filter, so an option that options() lists can
 * be set by name through apply() as long as it is active and settable. Numbers pass through
 * fromWord() on the way in and toWord() on the way out, strings as UTF-8. A failure to open or to
 * set a value goes through throwSaneError(); a value that cannot be read just stays empty.
 */
#include "platform/scan/SaneDevice.h"

#include "platform/scan/SaneStatus.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstring>
#include <vector>

namespace velmora {

namespace {

// Options with one value (no arrays, groups or buttons) and a name.
bool isSingleValued(const SANE_Option_Descriptor& d)
{
    if (!d.name || !*d.name)
        return false;
    switch (d.type) {
    case SANE_TYPE_BOOL:
    case SANE_TYPE_INT:
    // A size above one word means an array: a table of 256 integers takes 1024 bytes and is left
    // out, since the callers read and write a single SANE_Word.
    case SANE_TYPE_FIXED: return d.size == static_cast<SANE_Int>(sizeof(SANE_Word));
    case SANE_TYPE_STRING: return true;
    default: return false;
    }
}

ScanOption::Unit unitOf(SANE_Unit unit)
{
    switch (unit) {
    case SANE_UNIT_PIXEL: return ScanOption::Unit::Pixel;
    case SANE_UNIT_BIT: return ScanOption::Unit::Bit;
    case SANE_UNIT_MM: return ScanOption::Unit::Millimetre;
    case SANE_UNIT_DPI: return ScanOption::Unit::Dpi;
    case SANE_UNIT_PERCENT: return ScanOption::Unit::Percent;
    case SANE_UNIT_MICROSECOND: return ScanOption::Unit::Microsecond;
    default: return ScanOption::Unit::None;
    }
}

double fromWord(SANE_Value_Type type, SANE_Word word)
{
    return type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : static_cast<double>(word);
}

SANE_Word toWord(SANE_Value_Type type, double value)
{
    // An integer option gets the nearest whole number: 99.6 is sent as 100, where a plain cast
    // would send 99.
    return type == SANE_TYPE_FIXED ? SANE_FIX(value) : static_cast<SANE_Word>(qRound(value));
}

ScanOption describe(SANE_Handle handle, int index, const SANE_Option_Descriptor& d)
{
    ScanOption option;
    option.name = QString::fromUtf8(d.name);
    option.title = QString::fromUtf8(d.title ? d.title : d.name);
    option.type = d.type == SANE_TYPE_BOOL    ? ScanOption::Type::Bool
                  : d.type == SANE_TYPE_FIXED ? ScanOption::Type::Fixed
                  : d.type == SANE_TYPE_STRING ? ScanOption::Type::String
                                               : ScanOption::Type::Int;
    option.unit = unitOf(d.unit);
    option.active = SANE_OPTION_IS_ACTIVE(d.cap);
    option.settable = SANE_OPTION_IS_SETTABLE(d.cap);
    switch (d.constraint_type) {
    case SANE_CONSTRAINT_STRING_LIST:
        for (const SANE_String_Const* s = d.constraint.string_list; s && *s; ++s)
            option.textChoices << QString::fromUtf8(*s);
        break;
    case SANE_CONSTRAINT_WORD_LIST:
        // The first word is the count.
        for (SANE_Int i = 1; i <= d.constraint.word_list[0]; ++i)
            option.numberChoices << fromWord(d.type, d.constraint.word_list[i]);
        break;
    case SANE_CONSTRAINT_RANGE:
        option.hasRange = true;
        option.minimum = fromWord(d.type, d.constraint.range->min);
        option.maximum = fromWord(d.type, d.constraint.range->max);
        option.step = fromWord(d.type, d.constraint.range->quant);
        break;
    default: break;
    }
    // SANE lets a program read only options marked as software-detectable, and an inactive one has
    // no meaningful value; in both cases the QVariant stays invalid.
    if (option.active && (d.cap & SANE_CAP_SOFT_DETECT)) {
        // Room for at least one word plus a spare zero byte, so a string that fills all d.size
        // bytes still ends for fromUtf8().
        std::vector<char> buffer(static_cast<size_t>(qMax<SANE_Int>(d.size, sizeof(SANE_Word))) + 1, 0);
        if (sane_control_option(handle, index, SANE_ACTION_GET_VALUE, buffer.data(), nullptr) == SANE_STATUS_GOOD) {
            if (d.type == SANE_TYPE_STRING) {
                option.value = QString::fromUtf8(buffer.data());
            } else {
                SANE_Word word = 0;
                memcpy(&word, buffer.data(), sizeof word);
                if (d.type == SANE_TYPE_BOOL)
                    option.value = word != SANE_FALSE;
                else
                    option.value = fromWord(d.type, word);
            }
        }
    }
    return option;
}

// Option 0 holds the number of options, itself included: an answer of 12 means the real options
// have indexes 1 to 11. On failure the 0 keeps the callers' loops from running, so they list or
// set nothing.
int optionCount(SANE_Handle handle)
{
    SANE_Int count = 0;
    if (sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return 0;
    return count;
}

} // namespace

SaneDevice::SaneDevice(const QString& name)
    : m_name(name)
{
    const QByteArray utf8 = name.toUtf8();
    const SANE_Status status = sane_open(utf8.constData(), &m_handle);
    if (status != SANE_STATUS_GOOD) {
        m_handle = nullptr;
        throwSaneError(name, status);
    }
}

SaneDevice::~SaneDevice()
{
    if (m_handle)
        sane_close(m_handle);
}

QList<ScanOption> SaneDevice::options() const
{
    QList<ScanOption> result;
    const int count = optionCount(m_handle);
    for (int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(m_handle, i);
        if (d && isSingleValued(*d))
            result << describe(m_handle, i, *d);
    }
    return result;
}

void SaneDevice::apply(const ScanSettings& settings)
{
    if (settings.isEmpty())
        return;
    const int count = optionCount(m_handle);
    for (int i = 1; i < count; ++i) {
        // Looked up again each time: setting one option may change the others.
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(m_handle, i);
        // A setting for an inactive or read-only option is passed over without an error, just like
        // a name the device lacks.
        if (!d || !isSingleValued(*d) || !SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap))
            continue;
        const auto found = settings.constFind(QString::fromUtf8(d->name));
        if (found == settings.constEnd())
            continue;
        SANE_Status status;
        if (d->type == SANE_TYPE_STRING) {
            QByteArray text = found->toString().toUtf8();
            // A backend may read the option's full size, so the text gets a terminator and zeros
            // up to d->size: "Gray" with a size of 10 grows from 4 to 10 bytes, and with a size of
            // 4 to 5 bytes.
            text.resize(qMax<qsizetype>(text.size() + 1, d->size), '\0');
            status = sane_control_option(m_handle, i, SANE_ACTION_SET_VALUE, text.data(), nullptr);
        } else {
            SANE_Word word = d->type == SANE_TYPE_BOOL ? (found->toBool() ? SANE_TRUE : SANE_FALSE)
                                                       : toWord(d->type, found->toDouble());
            status = sane_control_option(m_handle, i, SANE_ACTION_SET_VALUE, &word, nullptr);
        }
        // The first refusal ends the loop; options set before it are not put back.
        if (status != SANE_STATUS_GOOD)
            throwSaneError(m_name, status);
    }
}

} // namespace velmora

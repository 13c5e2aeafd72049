/*
 * Moves the cursor over the visible rows and keeps the beginning and end flags in step with it.
 * The moves end in moveTo(), which posts a pending edit, sets the cursor, tells the observers and
 * lets the details follow. Rows read whole are found by scanning memory, while paged rows are
 * found through the page reader, which may have to bring in other rows first. Bookmarks follow the
 * same split and hold either a row id or serialized key values.
 */
#include "platform/dataset/RowNavigation.h"

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetObservers.h"
#include "platform/dataset/PagedReading.h"
#include "platform/dataset/RowStore.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace velmora {

namespace {

// Reads back the list that bookmark() streamed. Callers that cannot trust the bytes pass status,
// since a short or damaged bookmark shows only there.
QVariantList keyOf(const QByteArray& bookmark, QDataStream::Status* status = nullptr)
{
    QVariantList key;
    QDataStream in(bookmark);
    in >> key;
    if (status)
        *status = in.status();
    return key;
}

} // namespace

int RowNavigation::recNo() const
{
    return m_owner.isActive() && m_parts.rows.cursor() >= 0 ? m_parts.rows.cursor() + 1 : 0;
}

void RowNavigation::moveTo(int row, bool fireScroll)
{
    // Posting comes before the cursor moves, because the pending edit belongs to the row being
    // left.
    m_parts.step(DataSetStep::PostPending);
    if (fireScroll)
        m_parts.step(DataSetStep::BeforeScroll);
    m_parts.rows.setCursor(row);
    m_parts.observers.cursorMoved();
    if (fireScroll)
        m_parts.step(DataSetStep::AfterScroll);
    m_parts.step(DataSetStep::DetailsFollow);
}

void RowNavigation::setRecNo(int recNo)
{
    checkActive(m_owner);
    // A number outside 1 to count(), or that of the current row, is ignored without running hooks.
    // Number 3 goes to position 2.
    if (recNo < 1 || recNo > m_parts.rows.count() || recNo == this->recNo())
        return;
    m_parts.status.bof = m_parts.status.eof = false;
    moveTo(recNo - 1, true);
}

void RowNavigation::first()
{
    checkActive(m_owner);
    // The rows before the last ones shown while counting stand at provisional places.
    if (m_parts.pages.lastShown())
        m_parts.pages.waitForCount();
    moveTo(m_owner.isEmpty() ? -1 : 0, true);
    m_parts.status.bof = true;
    m_parts.status.eof = m_owner.isEmpty();
}

void RowNavigation::last()
{
    checkActive(m_owner);
    // The last row of a list still being counted is read from the end, its number following
    // from the count; where it cannot be, the count is waited for.
    if (m_parts.pages.countPending()) {
        // The hooks run here rather than in moveTo(), because BeforeScroll must come before
        // showLast() changes the rows shown. Passing false below keeps them from running twice.
        m_parts.step(DataSetStep::PostPending);
        m_parts.step(DataSetStep::BeforeScroll);
        const bool shown = m_parts.pages.showLast();
        if (!shown)
            m_parts.pages.waitForCount();
        // count() is asked only now, after showLast() or the wait may have changed it.
        moveTo(m_parts.rows.count() - 1, false);
        m_parts.step(DataSetStep::AfterScroll);
    } else {
        moveTo(m_parts.rows.count() - 1, true);
    }
    m_parts.status.eof = true;
    m_parts.status.bof = m_owner.isEmpty();
}

void RowNavigation::next()
{
    checkActive(m_owner);
    // Posted before the bounds are compared, since posting can change both the cursor and the
    // number of rows.
    m_parts.step(DataSetStep::PostPending);
    if (m_parts.rows.cursor() + 1 < m_parts.rows.count()) {
        m_parts.status.bof = m_parts.status.eof = false;
        moveTo(m_parts.rows.cursor() + 1, true);
    } else {
        // The end flag is set by trying to pass the last row, not by reaching it, so a loop
        // running until eof still handles that row.
        m_parts.status.eof = true;
    }
}

void RowNavigation::prior()
{
    checkActive(m_owner);
    m_parts.step(DataSetStep::PostPending);
    if (m_parts.rows.cursor() > 0) {
        m_parts.status.bof = m_parts.status.eof = false;
        moveTo(m_parts.rows.cursor() - 1, true);
    } else {
        m_parts.status.bof = true;
    }
}

void RowNavigation::moveBy(int distance)
{
    // Stops early at either end. From position 1 of 3 with eof clear, moveBy(5) goes to 2, then
    // sets eof on the next step and ends there.
    for (; distance > 0 && !m_parts.status.eof; --distance)
        next();
    for (; distance < 0 && !m_parts.status.bof; ++distance)
        prior();
}

QByteArray RowNavigation::bookmark() const
{
    const DataRow* row = m_parts.rows.current();
    if (!row || m_owner.isInserting())
        return {};
    if (m_parts.rows.paged()) {
        QVariantList key;
        for (const QString& name : m_parts.pages.keys())
            key.append(row->values.value(m_owner.fieldByName(name).index()));
        // Without key columns only the position can name the row, so the list holds that one
        // number.
        if (m_parts.pages.keys().isEmpty())
            key.append(m_parts.rows.cursor());
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << key;
        return bytes;
    }
    // The id is stored as 8 bytes, highest first: id 258 gives six zero bytes, then 1 and 2.
    QByteArray bytes(8, '\0');
    qToBigEndian(row->id, bytes.data());
    return bytes;
}

bool RowNavigation::bookmarkValid(const QByteArray& bookmark) const
{
    if (m_parts.rows.paged()) {
        QDataStream::Status status = QDataStream::Ok;
        const QVariantList key = keyOf(bookmark, &status);
        if (m_parts.pages.keys().isEmpty())
            return status == QDataStream::Ok && key.size() == 1 && key.front().toInt() >= 0
                   && key.front().toInt() < m_parts.rows.count();
        // With key columns only the shape is checked, one value for each key. Whether the row
        // still exists is found out when gotoBookmark() searches for it.
        return status == QDataStream::Ok && key.size() == m_parts.pages.keys().size() && !key.isEmpty();
    }
    return bookmark.size() == 8 && m_parts.rows.find(qFromBigEndian<quint64>(bookmark.constData())) >= 0;
}

void RowNavigation::gotoBookmark(const QByteArray& bookmark)
{
    checkActive(m_owner);
    if (m_parts.rows.paged()) {
        if (bookmarkValid(bookmark) && m_parts.pages.keys().isEmpty()) {
            m_parts.status.bof = m_parts.status.eof = false;
            moveTo(keyOf(bookmark).front().toInt(), true);
            return;
        }
        // The keys are searched with options 0, so text must match in full and in case. locate()
        // sets the flags and moves the cursor itself.
        if (bookmarkValid(bookmark) && locate(m_parts.pages.keys().join(QLatin1Char(';')), keyOf(bookmark), 0))
            return;
    } else if (bookmark.size() == 8) {
        const int row = m_parts.rows.find(qFromBigEndian<quint64>(bookmark.constData()));
        if (row >= 0) {
            m_parts.status.bof = m_parts.status.eof = false;
            moveTo(row, true);
            return;
        }
    }
    throw AppError(QStringLiteral("Kayıt bulunamadı."));
}

bool RowNavigation::locate(const QString& fieldNames, const QVariantList& values, int options)
{
    checkActive(m_owner);
    m_parts.step(DataSetStep::PostPending);
    std::vector<const DataField*> fields;
    for (const QString& n : fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        fields.push_back(&m_owner.fieldByName(n.trimmed()));
    if (static_cast<qsizetype>(fields.size()) != values.size())
        throw AppError(QStringLiteral("Arama alanları ile değerlerin sayısı tutmuyor."));
    int found = -1;
    if (m_parts.rows.paged()) {
        std::vector<DataRow> placed;
        found = m_parts.pages.locate(fields, values, options, &placed);
        // The row was found together with rows that must first be put in place. That happens
        // between the scroll hooks, and moveTo() is given the cursor as place() left it.
        if (!placed.empty()) {
            m_parts.status.bof = m_parts.status.eof = false;
            m_parts.step(DataSetStep::BeforeScroll);
            m_parts.pages.place(std::move(placed));
            moveTo(m_parts.rows.cursor(), false);
            m_parts.step(DataSetStep::AfterScroll);
            return true;
        }
    } else {
        // The scan starts at the first visible row, not at the cursor, so repeating the same
        // search finds the same row.
        for (int v = 0; v < m_parts.rows.count() && found < 0; ++v) {
            if (rowMatches(m_parts.rows.at(v), fields, values, options))
                found = v;
        }
    }
    if (found < 0)
        return false;
    m_parts.status.bof = m_parts.status.eof = false;
    moveTo(found, true);
    return true;
}

} // namespace velmora

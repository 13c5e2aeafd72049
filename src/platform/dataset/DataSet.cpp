#include "platform/dataset/DataSet.h"

#include "platform/Errors.h"
#include "platform/dataset/SqlParameters.h"
#include "platform/dataset/ValueCompare.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>
#include <algorithm>

namespace velmora {
DataSet::DataSet() = default;

DataSet::~DataSet()
{
    m_background.reset(); // its worker stops before anything it reports to goes
    // One at a time: an observer told may remove or destroy others.
    while (!m_observers.empty()) {
        DataSetObserver* observer = m_observers.back();
        m_observers.pop_back();
        observer->m_observed = nullptr;
        observer->dataSetDestroyed();
    }
    setMaster(nullptr);
    for (DataSet* detail : m_details)
        detail->m_master = nullptr;
}

void DataSet::setParam(const QString& name, const QVariant& value)
{
    m_params.insert(name.toUpper(), value);
}

QVariant DataSet::param(const QString& name) const
{
    return m_params.value(name.toUpper());
}

void DataSet::setMaster(DataSet* master)
{
    if (m_master == master)
        return;
    if (m_master) {
        auto& list = m_master->m_details;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    m_master = master;
    if (m_master)
        m_master->m_details.push_back(this);
}

DataField& DataSet::addField(const QString& name, FieldKind kind, int size, FieldRole role)
{
    if (isActive())
        throw AppError(QStringLiteral("Açık veri kümesine alan eklenemez: %1").arg(name));
    if (findField(name))
        throw AppError(QStringLiteral("%1 alanı zaten tanımlı.").arg(name));
    m_persistentFields = true;
    m_fields.push_back(std::make_unique<DataField>(*this, fieldCount(), name, kind, size, role));
    return *m_fields.back();
}

DataField* DataSet::findField(const QString& name) const
{
    for (const auto& field : m_fields) {
        if (field->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

DataField& DataSet::fieldByName(const QString& name) const
{
    DataField* field = findField(name);
    if (!field)
        throw AppError(QStringLiteral("%1: '%2' alanı bulunamadı.").arg(m_name, name));
    return *field;
}

void DataSet::clearFields()
{
    if (isActive())
        throw AppError(QStringLiteral("Açık veri kümesinin alanları silinemez."));
    m_fields.clear();
    m_fieldColumns.clear();
    m_persistentFields = false;
}

void DataSet::checkActive() const
{
    if (!isActive())
        throw AppError(QStringLiteral("%1: Veri kümesi kapalıyken bu işlem yapılamaz.").arg(m_name));
}

void DataSet::checkConnection() const
{
    if (!m_connection)
        throw AppError(QStringLiteral("%1: Veri kümesinin bağlantısı yok.").arg(m_name));
}

QueryResult DataSet::runCommand()
{
    checkConnection();
    if (m_commandText.trimmed().isEmpty())
        throw AppError(QStringLiteral("%1: Komut metni boş.").arg(m_name));
    return runStatement(m_commandText);
}

QueryResult DataSet::runStatement(const QString& sql, const QVariantList& extra)
{
    checkConnection();
    m_connection->ensureConnected();
    const auto [positional, values] = boundStatement(sql, extra);
    return m_connection->read(positional, values);
}

std::pair<QString, QVariantList> DataSet::boundStatement(const QString& sql, const QVariantList& extra) const
{
    const PositionalSql positional = toPositionalParameters(sql);
    QVariantList values;
    for (const QString& name : positional.names) {
        const QString key = name.toUpper();
        if (m_params.contains(key))
            values.append(m_params.value(key));
        else if (m_master && m_master->isActive() && m_master->findField(name))
            values.append(m_master->findField(name)->value());
        else
            values.append(QVariant());
    }
    values.append(extra);
    return {positional.sql, values};
}

void DataSet::readRows()
{
    m_readFailed = false;
    m_countPending = false;
    cancelBackgroundReads(QStringLiteral("count"));
    cancelBackgroundReads(QStringLiteral("position"));
    cancelBackgroundReads(QStringLiteral("batches"));
    m_fetching = false;
    m_fetchError.clear();
    if (startPaging())
        return;
    m_paging = false;
    m_pagedRows.clear();
    if (startBatches())
        return;
    loadResult(runCommand());
}

int DataSet::recordCount() const
{
    return m_paging ? m_pagedRows.count() : static_cast<int>(m_view.size());
}

DataSet::Row& DataSet::rowAt(int viewIndex)
{
    if (m_paging)
        return m_pagedRows.at(viewIndex);
    return m_rows[static_cast<size_t>(m_view[static_cast<size_t>(viewIndex)])];
}

void DataSet::loadResult(const QueryResult& result)
{
    bindColumns(result.columns);
    m_rows.clear();
    m_deletedRows.clear();
    m_rows.reserve(result.rows.size());
    for (const QVector<QVariant>& source : result.rows)
        m_rows.push_back(makeRow(source));
    rebuildView();
}

void DataSet::bindColumns(const QVector<ColumnInfo>& columns)
{
    const QueryResult result{columns, {}, -1, true};
    if (!m_persistentFields) {
        m_fields.clear();
        for (const ColumnInfo& column : result.columns) {
            const FieldKind kind = column.autoIncrement ? FieldKind::AutoInc : column.kind;
            m_fields.push_back(std::make_unique<DataField>(*this, fieldCount(), column.name, kind, column.size,
                                                           FieldRole::Data));
            m_fields.back()->setReadOnly(column.autoIncrement);
            m_fields.back()->setRequired(column.required);
        }
    }
    m_fieldColumns.assign(m_fields.size(), -1);
    for (const auto& field : m_fields) {
        if (!field->isData())
            continue;
        int found = -1;
        for (int c = 0; c < result.columns.size(); ++c) {
            if (result.columns.at(c).name.compare(field->fieldName(), Qt::CaseInsensitive) == 0) {
                found = c;
                break;
            }
        }
        if (found < 0)
            throw AppError(QStringLiteral("%1: '%2' alanı bulunamadı.").arg(m_name, field->fieldName()));
        m_fieldColumns[static_cast<size_t>(field->index())] = found;
    }
}

DataSet::Row DataSet::makeRow(const QVector<QVariant>& source)
{
    Row row;
    row.id = m_nextRowId++;
    row.values.resize(fieldCount());
    for (int i = 0; i < fieldCount(); ++i) {
        const int column = m_fieldColumns[static_cast<size_t>(i)];
        if (column >= 0 && column < source.size())
            row.values[i] = DataField::convert(source.at(column), field(i).kind());
    }
    calculate(row);
    row.original = row.values;
    return row;
}

bool DataSet::rowVisible(const Row& row)
{
    if (!m_filtered || !events.filterRecord)
        return true;
    const Row* saved = m_evalRow;
    m_evalRow = &row;
    bool visible = false;
    try {
        visible = events.filterRecord(*this);
    } catch (...) {
        m_evalRow = saved;
        throw;
    }
    m_evalRow = saved;
    return visible;
}

void DataSet::rebuildView()
{
    m_view.clear();
    if (m_paging)
        return;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (rowVisible(m_rows[i]))
            m_view.push_back(static_cast<int>(i));
    }
}

DataSet::Row* DataSet::currentRow()
{
    if (m_cursor < 0 || m_cursor >= recordCount())
        return nullptr;
    return &rowAt(m_cursor);
}

const DataSet::Row* DataSet::currentRow() const
{
    return const_cast<DataSet*>(this)->currentRow();
}

void DataSet::open()
{
    if (isActive())
        return;
    doBeforeOpen();
    try {
        readRows();
    } catch (...) {
        m_paging = false;
        m_pagedRows.clear();
        m_rows.clear();
        m_view.clear();
        if (!m_persistentFields)
            m_fields.clear();
        throw;
    }
    m_state = DataSetState::Browse;
    m_cursor = isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = isEmpty();
    m_modified = false;
    notifyReset();
    notifyStateChanged();
    doAfterOpen();
    if (!isEmpty())
        doAfterScroll();
    masterChanged();
}

void DataSet::close()
{
    if (!isActive())
        return;
    doBeforeClose();
    m_state = DataSetState::Inactive;
    m_buffer.clear();
    m_rows.clear();
    m_deletedRows.clear();
    m_view.clear();
    m_paging = false;
    m_pagedRows.clear();
    m_countPending = false;
    m_fetching = false;
    m_fetchError.clear();
    cancelBackgroundReads();
    m_cursor = -1;
    m_bof = m_eof = true;
    m_modified = false;
    m_keyColumnsTable.clear();
    if (!m_persistentFields)
        m_fields.clear();
    notifyReset();
    notifyStateChanged();
    doAfterClose();
}

void DataSet::refresh()
{
    checkActive();
    checkBrowseMode();
    const int rec = recNo();
    readRows();
    m_cursor = isEmpty() ? -1 : std::clamp(rec - 1, 0, recordCount() - 1);
    m_bof = m_cursor <= 0;
    m_eof = isEmpty();
    notifyReset();
}

void DataSet::requeryForMaster()
{
    if (!isActive())
        return;
    checkBrowseMode();
    readRows();
    m_cursor = isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = isEmpty();
    notifyReset();
    doAfterScroll();
    masterChanged();
}

void DataSet::masterChanged()
{
    const std::vector<DataSet*> details = m_details;
    for (DataSet* detail : details)
        detail->requeryForMaster();
}

QStringList DataSet::rowKeyColumns()
{
    const QString table = updateTableName();
    if (table.isEmpty())
        throw AppError(QStringLiteral("%1: Kayıt yazılamaz; tablo adı bilinmiyor.").arg(m_name));
    if (m_keyColumnsTable != table) {
        checkConnection();
        QStringList keys = m_connection->primaryKey(table);
        const bool allPresent = !keys.isEmpty()
            && std::all_of(keys.begin(), keys.end(), [this](const QString& k) {
                   const DataField* f = findField(k);
                   return f && f->isData();
               });
        if (!allPresent) {
            // Without a usable key the row is named by all its comparable values.
            keys.clear();
            for (const auto& f : m_fields) {
                if (f->isData() && !FieldKinds::isBinary(f->kind()) && !FieldKinds::isMemo(f->kind()))
                    keys.append(f->fieldName());
            }
        }
        m_keyColumns = keys;
        m_keyColumnsTable = table;
    }
    return m_keyColumns;
}

void DataSet::refreshCurrentRow()
{
    checkActive();
    checkBrowseMode();
    Row* row = currentRow();
    if (!row)
        return;
    const bool wasEof = m_eof;
    const bool wasBof = m_bof;
    const RowChange key = keyedChange(RowChange::Kind::Update, *row);
    const auto result = m_connection->readRow(key.table, key.keyColumns, key.keyValues);
    if (!result || result->rows.empty())
        throw AppError(QStringLiteral("Kayıt bulunamadı; başka bir kullanıcı silmiş olabilir."));
    const QVector<QVariant>& values = result->rows.front();
    for (int c = 0; c < result->columns.size(); ++c) {
        const DataField* f = findField(result->columns.at(c).name);
        if (f && f->isData() && c < values.size()) {
            row->values[f->index()] = DataField::convert(values.at(c), f->kind());
            row->original[f->index()] = row->values[f->index()];
        }
    }
    notifyRowChanged(m_cursor);
    if (wasEof && !m_eof)
        next();
    else if (wasBof && !m_bof)
        prior();
}

int DataSet::recNo() const
{
    return isActive() && m_cursor >= 0 ? m_cursor + 1 : 0;
}

void DataSet::moveTo(int viewIndex, bool fireScroll)
{
    checkBrowseMode();
    if (fireScroll)
        doBeforeScroll();
    m_cursor = viewIndex;
    if (!controlsDisabled()) {
        for (DataSetObserver* o : std::vector<DataSetObserver*>(m_observers))
            o->cursorMoved();
    }
    if (fireScroll)
        doAfterScroll();
    masterChanged();
}

void DataSet::setRecNo(int recNo)
{
    checkActive();
    if (recNo < 1 || recNo > recordCount() || recNo == this->recNo())
        return;
    m_bof = m_eof = false;
    moveTo(recNo - 1, true);
}

void DataSet::first()
{
    checkActive();
    moveTo(isEmpty() ? -1 : 0, true);
    m_bof = true;
    m_eof = isEmpty();
}

void DataSet::last()
{
    checkActive();
    // The last row of a list still being counted is the last of its count.
    if (m_countPending && m_background)
        m_background->waitFor(QStringLiteral("count"), true);
    moveTo(recordCount() - 1, true);
    m_eof = true;
    m_bof = isEmpty();
}

void DataSet::next()
{
    checkActive();
    checkBrowseMode();
    if (m_cursor + 1 < recordCount()) {
        m_bof = m_eof = false;
        moveTo(m_cursor + 1, true);
    } else {
        m_eof = true;
    }
}

void DataSet::prior()
{
    checkActive();
    checkBrowseMode();
    if (m_cursor > 0) {
        m_bof = m_eof = false;
        moveTo(m_cursor - 1, true);
    } else {
        m_bof = true;
    }
}

void DataSet::moveBy(int distance)
{
    for (; distance > 0 && !m_eof; --distance)
        next();
    for (; distance < 0 && !m_bof; ++distance)
        prior();
}

QByteArray DataSet::bookmark() const
{
    const Row* row = currentRow();
    if (!row || isInserting())
        return {};
    if (m_paging) {
        // Pages are read again with new rows: a bookmark names the row by its key values,
        // where there is no key by its place.
        QVariantList key;
        for (const QString& name : m_pageKeys)
            key.append(row->values.value(fieldByName(name).index()));
        if (m_pageKeys.isEmpty())
            key.append(m_cursor);
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << key;
        return bytes;
    }
    QByteArray bytes(8, '\0');
    qToBigEndian(row->id, bytes.data());
    return bytes;
}

bool DataSet::bookmarkValid(const QByteArray& bookmark) const
{
    if (m_paging) {
        QVariantList key;
        QDataStream in(bookmark);
        in >> key;
        if (m_pageKeys.isEmpty())
            return in.status() == QDataStream::Ok && key.size() == 1 && key.front().toInt() >= 0
                && key.front().toInt() < recordCount();
        return in.status() == QDataStream::Ok && key.size() == m_pageKeys.size() && !key.isEmpty();
    }
    if (bookmark.size() != 8)
        return false;
    const quint64 id = qFromBigEndian<quint64>(bookmark.constData());
    return std::any_of(m_view.begin(), m_view.end(),
                       [&](int i) { return m_rows[static_cast<size_t>(i)].id == id; });
}

void DataSet::gotoBookmark(const QByteArray& bookmark)
{
    checkActive();
    if (m_paging) {
        if (bookmarkValid(bookmark)) {
            QVariantList key;
            QDataStream in(bookmark);
            in >> key;
            if (m_pageKeys.isEmpty()) {
                m_bof = m_eof = false;
                moveTo(key.front().toInt(), true);
                return;
            }
            if (locate(m_pageKeys.join(QLatin1Char(';')), key))
                return;
        }
    } else if (bookmark.size() == 8) {
        const quint64 id = qFromBigEndian<quint64>(bookmark.constData());
        for (int v = 0; v < recordCount(); ++v) {
            if (m_rows[static_cast<size_t>(m_view[static_cast<size_t>(v)])].id == id) {
                m_bof = m_eof = false;
                moveTo(v, true);
                return;
            }
        }
    }
    throw AppError(QStringLiteral("Kayıt bulunamadı."));
}

bool DataSet::locate(const QString& fieldNames, const QVariantList& values, int options)
{
    checkActive();
    checkBrowseMode();
    const QStringList names = fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    std::vector<const DataField*> fields;
    for (const QString& n : names)
        fields.push_back(&fieldByName(n.trimmed()));
    if (static_cast<qsizetype>(fields.size()) != values.size())
        throw AppError(QStringLiteral("Arama alanları ile değerlerin sayısı tutmuyor."));
    int found = -1;
    if (m_paging) {
        std::vector<Row> placed;
        found = pagedLocate(fields, values, options, &placed);
        if (!placed.empty()) {
            m_bof = m_eof = false;
            doBeforeScroll();
            placeFound(std::move(placed));
            moveTo(m_cursor, false);
            doAfterScroll();
            return true;
        }
    } else {
        for (int v = 0; v < recordCount() && found < 0; ++v) {
            if (rowMatches(rowAt(v), fields, values, options))
                found = v;
        }
    }
    if (found < 0)
        return false;
    m_bof = m_eof = false;
    moveTo(found, true);
    return true;
}

bool DataSet::rowMatches(const Row& row, const std::vector<const DataField*>& fields, const QVariantList& values,
                         int options) const
{
    const Qt::CaseSensitivity cs = (options & LocateCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (row.values.isEmpty())
        return false;
    for (size_t i = 0; i < fields.size(); ++i) {
        const QVariant& have = row.values[fields[i]->index()];
        const QVariant& want = values.at(static_cast<qsizetype>(i));
        bool match;
        if (want.isNull() || have.isNull()) {
            match = want.isNull() && have.isNull();
        } else if (FieldKinds::isText(fields[i]->kind()) || FieldKinds::isMemo(fields[i]->kind())) {
            const QString h = have.toString();
            const QString w = want.toString();
            match = (options & LocatePartialKey) ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
        } else {
            match = sameValue(have, DataField::convert(want, fields[i]->kind()));
        }
        if (!match)
            return false;
    }
    return true;
}

void DataSet::setFiltered(bool filtered)
{
    if (filtered == m_filtered)
        return;
    m_filtered = filtered;
    if (isActive()) {
        checkBrowseMode();
        rebuildView();
        notifyReset();
        first();
    }
}

void DataSet::setFilterText(const QString& text)
{
    m_filterText = text;
    if (isActive() && m_filtered) {
        checkBrowseMode();
        rebuildView();
        notifyReset();
        first();
    }
}

void DataSet::enableControls()
{
    if (m_disableCount > 0 && --m_disableCount == 0)
        notifyReset();
}

DataSetObserver::~DataSetObserver()
{
    if (m_observed)
        m_observed->removeObserver(this);
}

void DataSet::addObserver(DataSetObserver* observer)
{
    if (observer->m_observed && observer->m_observed != this)
        observer->m_observed->removeObserver(observer);
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
    observer->m_observed = this;
}

void DataSet::removeObserver(DataSetObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
    if (observer->m_observed == this)
        observer->m_observed = nullptr;
}

QVariant DataSet::rowValue(int row, int fieldIndex) const
{
    if (row < 0 || row >= recordCount() || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    if (row == m_cursor && isEditing())
        return m_buffer.value(fieldIndex);
    if (!m_paging)
        return m_rows[static_cast<size_t>(m_view[static_cast<size_t>(row)])].values.value(fieldIndex);
    auto* self = const_cast<DataSet*>(this);
    if (const Row* loaded = self->m_pagedRows.peek(row))
        return loaded->values.value(fieldIndex);
    if (m_readFailed)
        return {};
    try {
        return self->m_pagedRows.at(row).values.value(fieldIndex);
    } catch (const AppError& e) {
        // Shown once; the rows read so far stay as they are until the next read.
        m_readFailed = true;
        for (DataSetObserver* o : std::vector<DataSetObserver*>(m_observers))
            o->readFailed(e.message());
    }
    return {};
}

QVariant DataSet::fieldValue(int index) const
{
    if (m_calcRow)
        return m_calcRow->values.value(index);
    if (m_evalRow)
        return m_evalRow->values.value(index);
    if (isEditingOrInserting())
        return m_buffer.value(index);
    const Row* row = currentRow();
    return row ? row->values.value(index) : QVariant();
}

QVariant DataSet::fieldOldValue(int index) const
{
    if (isInserting())
        return {};
    const Row* row = currentRow();
    return row ? row->original.value(index) : QVariant();
}

void DataSet::setFieldValue(int index, const QVariant& value)
{
    const DataField& f = field(index);
    if (!f.isData()) {
        if (m_calcRow)
            m_calcRow->values[index] = value;
        else if (isEditingOrInserting()) {
            m_buffer[index] = value;
            if (isInserting())
                notifyInsertingRowChanged();
        } else if (Row* row = currentRow())
            row->values[index] = value;
        return;
    }
    if (!isEditingOrInserting())
        throw AppError(QStringLiteral("%1: Veri kümesi düzenleme ya da ekleme durumunda değil.").arg(m_name));
    if (f.isReadOnly())
        throw AppError(QStringLiteral("%1 alanı değiştirilemez.").arg(f.fieldName()));
    m_buffer[index] = value;
    m_modified = true;
    // Lookup fields of the pending row follow their key fields at once.
    for (const auto& other : m_fields) {
        const QStringList keys = other->keyFields.split(QLatin1Char(';'));
        if (other->role() == FieldRole::Lookup && std::any_of(keys.begin(), keys.end(), [&f](const QString& key) {
                return key.trimmed().compare(f.fieldName(), Qt::CaseInsensitive) == 0;
            })) {
            Row pending;
            pending.values = m_buffer;
            m_buffer[other->index()] = lookupValue(*other, pending);
        }
    }
    if (isEditing())
        notifyRowChanged(m_cursor);
    else
        notifyInsertingRowChanged();
}

void DataSet::notifyReset()
{
    if (controlsDisabled())
        return;
    for (DataSetObserver* o : std::vector<DataSetObserver*>(m_observers))
        o->dataSetReset();
}

void DataSet::notifyRowChanged(int viewIndex)
{
    if (controlsDisabled() || viewIndex < 0)
        return;
    for (DataSetObserver* o : std::vector<DataSetObserver*>(m_observers))
        o->rowChanged(viewIndex);
}

void DataSet::notifyRowInserted(int viewIndex)
{
    if (controlsDisabled())
        return;
    for (DataSetObserver* o : std::vector<DataSetObserver*>(m_observers))
        o->rowInserted(viewIndex);
}

void DataSet::notifyRowRemoved(int viewIndex)
{
    if (controlsDisabled())
        return;
    for (DataSetObserver* o : std::vector<DataSetObserver*>(m_observers))
        o->rowRemoved(viewIndex);
}

void DataSet::notifyInsertingRowChanged()
{
    if (controlsDisabled())
        return;
    for (DataSetObserver* o : std::vector<DataSetObserver*>(m_observers))
        o->insertingRowChanged();
}

void DataSet::notifyStateChanged()
{
    if (controlsDisabled())
        return;
    for (DataSetObserver* o : std::vector<DataSetObserver*>(m_observers))
        o->stateChanged();
}

} // namespace velmora

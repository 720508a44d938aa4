/*
 * Keeps one record of a definition's table in a RecordBuffer that the constructor configures, then
 * checks it and writes or deletes it. load() or startNew() opens the buffer on one key and puts
 * the row in edit or insert. validate() asks the access rule, then runs checkField() for each
 * field in order, then checkRecord(). save() draws a key for a new row, posts the buffer and maps
 * database refusals through explain(), and the checking and writing methods answer their first
 * problem as a Refusal naming the column to focus.
 */
#include "RegisterStore.h"

#include "ConstraintViolation.h"
#include "LookupQuery.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "services/KeyGenerator.h"
#include "services/OperacaoRecusada.h"
#include "services/SqlIdentifier.h"
#include "services/SystemLog.h"

namespace corvalis {

RegisterStore::RegisterStore(Connection &connection, SystemLog &log, RegisterDefinition definition)
    : m_connection(connection)
    , m_log(log)
    , m_definition(std::move(definition))
    , m_buffer(connection)
{
    m_buffer.setSelectSql(selectSql());
    m_buffer.setTable(m_definition.table, m_definition.keyColumns());
    // Hidden columns are written too, so beforePost can set values the user never types.
    QStringList writable = m_definition.columns() + m_definition.hiddenColumns;
    m_buffer.setWritableColumns(writable);
    if (m_definition.beforePost)
        m_buffer.setBeforePost(m_definition.beforePost);
    m_buffer.setLog(&m_log, m_definition.logColumn);
    QVariantMap defaults;
    // A new row starts with each field's default; a flag field without one starts as "F", so an
    // untouched check box is stored as not set.
    for (const RegisterField &field : std::as_const(m_definition.fields)) {
        if (field.defaultValue.isValid())
            defaults.insert(field.column.toUpper(), field.defaultValue);
        else if (field.kind == FieldKind::Flag)
            defaults.insert(field.column.toUpper(), QStringLiteral("F"));
    }
    m_buffer.setDefaults(defaults);
}

// For key A this builds "SELECT A, B FROM T WHERE A = ?", each name passing SqlIdentifier::checked
// before it is spliced into the text.
QString RegisterStore::selectSql() const
{
    const QString table = SqlIdentifier::checked(m_definition.table);
    QStringList columns;
    for (const QString &column : m_definition.columns() + m_definition.hiddenColumns)
        columns << SqlIdentifier::checked(column);
    QStringList where;
    for (const QString &key : m_definition.keyColumns())
        where << SqlIdentifier::checked(key) + QStringLiteral(" = ?");
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3")
        .arg(columns.join(QStringLiteral(", ")), table, where.join(QStringLiteral(" AND ")));
}

// The key startNew() opens the buffer with: an empty string for a text or text-coded lookup key,
// -1 for any other.
QVariantList RegisterStore::emptyKey() const
{
    QVariantList key;
    for (const QString &column : m_definition.keyColumns()) {
        const RegisterField *f = m_definition.field(column);
        const bool text = f && (f->kind == FieldKind::Text || (f->kind == FieldKind::Lookup && f->lookup.textCode));
        key << (text ? QVariant(QString()) : QVariant(-1));
    }
    return key;
}

void RegisterStore::startNew()
{
    // A one-record table edits, or creates, the row of its fixed key instead of appending a fresh
    // one.
    if (m_definition.keyMode == KeyMode::Fixed) {
        load(m_definition.fixedKey);
        return;
    }
    // Opening first gives the buffer its columns; append() then starts the row from the defaults.
    m_buffer.open(emptyKey());
    m_buffer.append();
}

// True when the key's row was read, which enters edit. Otherwise a new row is appended carrying
// the given key values, matched to key columns in order up to the shorter list, so a code just
// typed becomes the new record's key.
bool RegisterStore::load(const QVariantList &key)
{
    m_buffer.open(key);
    if (!m_buffer.isEmpty()) {
        m_buffer.edit();
        return true;
    }
    m_buffer.append();
    const QStringList keys = m_definition.keyColumns();
    for (int i = 0; i < keys.size() && i < key.size(); ++i)
        m_buffer.setValue(keys.at(i), key.at(i));
    return false;
}

bool RegisterStore::exists(const QVariantList &key)
{
    QStringList where;
    for (const QString &column : m_definition.keyColumns())
        where << SqlIdentifier::checked(column) + QStringLiteral(" = ?");
    // A valid scalar from "SELECT FIRST 1 1" means a row matched; key values bind in key-column
    // order.
    return m_connection
        .scalar(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2")
                    .arg(SqlIdentifier::checked(m_definition.table), where.join(QStringLiteral(" AND "))),
                key)
        .isValid();
}

// The first call caches the character length of each text column of the table from the Firebird
// system tables; later calls read only the cache. Non-text and unknown columns give 0.
int RegisterStore::columnLength(const QString &column)
{
    if (!m_lengthsRead) {
        const RowSet rows = m_connection.select(
            QStringLiteral("SELECT RF.RDB$FIELD_NAME, F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF "
                           "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                           "WHERE RF.RDB$RELATION_NAME = ? AND F.RDB$CHARACTER_LENGTH IS NOT NULL"),
            {SqlIdentifier::checked(m_definition.table)});
        // Names come back blank-padded, hence trimmed(); upper-casing matches the lookup below.
        for (qsizetype i = 0; i < rows.size(); ++i)
            m_lengths.insert(rows.value(i, 0).toString().trimmed().toUpper(), rows.value(i, 1).toInt());
        m_lengthsRead = true;
    }
    return m_lengths.value(column.toUpper(), 0);
}

// A field's own message wins; otherwise caption "Nome:" gives "O campo "Nome" é obrigatório,
// verifique!".
QString RegisterStore::requiredMessage(const RegisterField &field)
{
    if (!field.requiredMessage.isEmpty())
        return field.requiredMessage;
    return QStringLiteral("O campo \"%1\" é obrigatório, verifique!").arg(field.plainCaption());
}

bool RegisterStore::isBlank(const RegisterField &field, const QVariant &value)
{
    // A flag is never blank; a lookup defers to LookupQuery's rule for empty text or numeric
    // codes.
    switch (field.kind) {
    case FieldKind::Lookup:
        return LookupQuery::isEmptyCode(value, field.lookup.textCode);
    case FieldKind::Flag:
        return false;
    case FieldKind::Integer:
        return value.isNull() || value.toString().trimmed().isEmpty();
    case FieldKind::Money:
        // A money field shows no value as zero: a required amount must be more than that.
        return value.isNull() || value.toDouble() == 0;
    default:
        return value.isNull() || value.toString().trimmed().isEmpty();
    }
}

// Runs the required check, then the kind's own check only when a value is present, then the
// definition's checks tied to this column, returning the first failure.
std::optional<RegisterStore::Refusal> RegisterStore::checkField(const RegisterField &field)
{
    const QString column = field.column.toUpper();
    const QVariant value = m_buffer.value(column);
    // Keys a generator may fill are let through blank here, since drawKey() runs after validation
    // in save().
    const bool generatedKey = field.key
        && (m_definition.keyMode == KeyMode::Generator || m_definition.keyMode == KeyMode::TypedOrGenerator);

    if (isBlank(field, value)) {
        if (field.required && !generatedKey)
            return Refusal {column, requiredMessage(field)};
    } else {
        switch (field.kind) {
        case FieldKind::Text:
        case FieldKind::Memo: {
            // A field limit of 0 falls back to the schema's length: maxLength 0 on a 60-character
            // column refuses 61 characters.
            const int limit = field.maxLength > 0 ? field.maxLength : columnLength(column);
            if (limit > 0 && value.toString().size() > limit)
                return Refusal {column,
                                QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres, verifique!")
                                    .arg(field.plainCaption())
                                    .arg(limit)};
            break;
        }
        case FieldKind::Integer: {
            const qlonglong number = value.toLongLong();
            if ((field.minimum != 0 || field.maximum != 0) && (number < field.minimum || number > field.maximum))
                return Refusal {column,
                                QStringLiteral("O campo \"%1\" deve estar entre %2 e %3, verifique!")
                                    .arg(field.plainCaption())
                                    .arg(field.minimum)
                                    .arg(field.maximum)};
            break;
        }
        case FieldKind::Date:
            if (!value.toDate().isValid())
                return Refusal {column,
                                QStringLiteral("A data informada no campo \"%1\" é inválida, verifique!")
                                    .arg(field.plainCaption())};
            break;
        case FieldKind::Choice: {
            // A value stored before the list changed stays acceptable while untouched.
            bool known = !isNew() && !m_buffer.isModified(column);
            // Any other value must equal one item's stored value, compared as text.
            for (const ChoiceItem &item : field.choices)
                known = known || item.value == value.toString();
            if (!known)
                return Refusal {column,
                                QStringLiteral("O valor do campo \"%1\" não é uma das opções, verifique!")
                                    .arg(field.plainCaption())};
            break;
        }
        case FieldKind::Lookup: {
            // An unknown code is refused whether or not the field changed.
            const LookupResult found = LookupQuery::find(m_connection, field.lookup, value);
            if (!found.found)
                return Refusal {column, field.lookup.notFoundMessage};
            // A record that already points at an inactive one may still be saved.
            const bool changed = isNew() || m_buffer.isModified(column);
            if (!found.active && changed)
                return Refusal {column, field.lookup.inactiveMessage};
            break;
        }
        default:
            break;
        }
    }

    // Only checks naming this column run here; checkRecord() skips them.
    for (const RecordCheck &check : std::as_const(m_definition.checks)) {
        if (check.column.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        const QString message = check.check(m_buffer);
        if (!message.isEmpty())
            return Refusal {column, message};
    }
    return std::nullopt;
}

// Runs after the fields passed. A new row's key is looked up for a duplicate only when every part
// is filled, so a key still to be drawn is not; the refusal focuses the last key column.
std::optional<RegisterStore::Refusal> RegisterStore::checkRecord()
{
    const QStringList keys = m_definition.keyColumns();
    if (isNew() && m_definition.keyMode != KeyMode::Fixed && !keys.isEmpty()) {
        const QVariantList key = m_buffer.keyValues();
        bool complete = true;
        for (int i = 0; i < keys.size(); ++i)
            complete = complete && !isBlank(*m_definition.field(keys.at(i)), key.at(i));
        if (complete && exists(key))
            return Refusal {keys.last(), m_definition.duplicateKeyMessage};
    }
    for (const RecordCheck &check : std::as_const(m_definition.checks)) {
        // A check with no column, or one naming no field, runs here and its refusal carries that
        // column as written.
        if (!check.column.isEmpty() && m_definition.field(check.column))
            continue; // ran with its field
        const QString message = check.check(m_buffer);
        if (!message.isEmpty())
            return Refusal {check.column, message};
    }
    return std::nullopt;
}

std::optional<RegisterStore::Refusal> RegisterStore::accessRefusal()
{
    // No rule means anyone may write; the rule is asked with the logged user's code and its
    // refusal names no column.
    if (!m_definition.writeAccess)
        return std::nullopt;
    const QString refused = m_definition.writeAccess(m_connection, m_log.userCode());
    if (refused.isEmpty())
        return std::nullopt;
    return Refusal {QString(), refused};
}

std::optional<RegisterStore::Refusal> RegisterStore::validate()
{
    // Access first, then fields in screen order, then the whole record.
    if (auto refusal = accessRefusal())
        return refusal;
    for (const RegisterField &field : std::as_const(m_definition.fields)) {
        if (auto refusal = checkField(field))
            return refusal;
    }
    return checkRecord();
}

// Fills the single key column of a new row when it is blank and the key mode draws keys;
// composite, typed and fixed keys are left alone.
void RegisterStore::drawKey()
{
    const QStringList keys = m_definition.keyColumns();
    if (keys.size() != 1)
        return;
    if (m_definition.keyMode != KeyMode::Generator && m_definition.keyMode != KeyMode::TypedOrGenerator)
        return;
    if (!isBlank(*m_definition.field(keys.first()), m_buffer.value(keys.first())))
        return;
    KeyGenerator generator(m_connection);
    // Typed codes (room numbers) and drawn ones share the column: a drawn
    // value already typed by someone is skipped.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // A named generator wins; otherwise KeyGenerator works from the table and key column.
        const qint64 key = m_definition.generator.isEmpty()
            ? generator.GeraProximoRegistro(m_definition.table, keys.first())
            : generator.GeraProximoRegistro(m_definition.generator);
        // Generator mode takes the first value without asking the table; TypedOrGenerator skips
        // values that exist, giving up after 1000 draws.
        if (m_definition.keyMode == KeyMode::Generator || !exists({key})) {
            m_buffer.setValue(keys.first(), key);
            return;
        }
    }
    throw DatabaseError(QStringLiteral("Não foi possível obter um novo código para o registro."));
}

std::optional<RegisterStore::Refusal> RegisterStore::save(bool validateFirst)
{
    // Asked even when the caller validated, so writing never skips the access rule.
    if (auto refusal = accessRefusal())
        return refusal;
    if (validateFirst) {
        if (auto refusal = validate())
            return refusal;
    }
    const bool inserting = isNew();
    // The key as it was before drawKey() is kept so a failed insert puts it back and shows no code
    // that was never written.
    const QVariant keyBefore
        = m_definition.keyColumns().size() == 1 ? m_buffer.value(m_definition.keyColumns().first()) : QVariant();
    try {
        if (inserting)
            drawKey();
        m_buffer.post();
    } catch (const OperacaoRecusada &refused) {
        // A rule checked again inside the writing transaction: nothing was written.
        if (inserting && m_definition.keyColumns().size() == 1)
            m_buffer.setValue(m_definition.keyColumns().first(), keyBefore);
        return Refusal {QString(), refused.recusa().mensagem};
    } catch (const DatabaseError &error) {
        if (inserting && m_definition.keyColumns().size() == 1)
            m_buffer.setValue(m_definition.keyColumns().first(), keyBefore);
        if (auto refusal = explain(error, m_definition))
            return refusal;
        // Failures that break no schema rule reach the caller unchanged.
        throw;
    }
    // Only a successful write records the key, such as a new row's drawn code.
    m_lastSavedKey = m_buffer.keyValues();
    return std::nullopt;
}

std::optional<RegisterStore::Refusal> RegisterStore::remove()
{
    const QStringList keys = m_definition.keyColumns();
    // Refuses when no stored row is current, focusing the first key column; keys.value(0) gives an
    // empty column when there are no keys.
    if (isNew() || m_buffer.isEmpty())
        return Refusal {keys.value(0),
                        QStringLiteral("Nenhum registro gravado foi escolhido para excluir, verifique!")};
    if (auto refusal = accessRefusal())
        return refusal;
    // Delete checks run in order; one without a column focuses the first key column.
    for (const RecordCheck &check : std::as_const(m_definition.deleteChecks)) {
        const QString message = check.check(m_buffer);
        if (!message.isEmpty())
            return Refusal {check.column.isEmpty() ? keys.value(0) : check.column.toUpper(), message};
    }
    try {
        m_buffer.remove();
    } catch (const DatabaseError &error) {
        // Database refusals, such as a row still referenced elsewhere, become messages through
        // explain().
        if (auto refusal = explain(error, m_definition))
            return refusal;
        throw;
    }
    return std::nullopt;
}

// A constraint the definition names gets its own message and column first; otherwise the
// violation's kind picks a generic message, and Kind::None answers nothing.
std::optional<RegisterStore::Refusal> RegisterStore::explain(const DatabaseError &error,
                                                             const RegisterDefinition &definition)
{
    const ConstraintViolation v = ConstraintViolation::from(error);
    for (const ConstraintMessage &known : definition.constraints) {
        // An empty violation name never matches, even an entry with an empty name.
        if (!v.constraint.isEmpty() && known.constraint.compare(v.constraint, Qt::CaseInsensitive) == 0)
            return Refusal {known.column.toUpper(), known.message};
    }
    const QStringList keys = definition.keyColumns();
    switch (v.kind) {
    case ConstraintViolation::Kind::None:
        return std::nullopt;
    case ConstraintViolation::Kind::Duplicate:
        // A duplicate on a constraint named "PK_..." is a duplicate key and focuses the last key
        // column; any other unique index gets the generic text.
        if (v.constraint.startsWith(u"PK_"))
            return Refusal {keys.isEmpty() ? QString() : keys.last(), definition.duplicateKeyMessage};
        return Refusal {QString(), QStringLiteral("Já existe um registro com estes dados, verifique!")};
    case ConstraintViolation::Kind::InUse:
        return Refusal {keys.value(0), definition.inUseMessage};
    case ConstraintViolation::Kind::MissingReference:
        return Refusal {QString(), QStringLiteral("Um dos códigos informados não está cadastrado, verifique!")};
    case ConstraintViolation::Kind::NotNull:
        // A not-null on a known field reuses that field's required message.
        if (const RegisterField *f = definition.field(v.column))
            return Refusal {v.column, requiredMessage(*f)};
        return Refusal {QString(), QStringLiteral("Um campo obrigatório não foi informado, verifique!")};
    case ConstraintViolation::Kind::Check:
        return Refusal {QString(), QStringLiteral("Um dos valores informados não é aceito, verifique!")};
    case ConstraintViolation::Kind::TooLong:
        return Refusal {QString(),
                        QStringLiteral("Um dos valores informados é maior do que o campo aceita, verifique!")};
    }
    return std::nullopt;
}

} // namespace corvalis

/*
 * Writes each section of a report document to its own worksheet with libxlsxwriter. Workbook owns
 * the book and its four shared formats and closes it on every path. sheetName keeps sheet titles
 * valid and distinct, and writeValue stores numbers and moments natively, falling back to the
 * formatted text. Listing sections write their columns' captions and evaluated cells. Form
 * sections write their raw dataset columns with a format picked from each value's type.
 */
#include "ReportSpreadsheet.h"

#include "ReportDocument.h"
#include "ReportError.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

#include <xlsxwriter.h>

namespace corvalis {

namespace {

QString sheetName(const QString &title, int index, QSet<QString> &used)
{
    // Removes characters sheet names may not hold, and keeps 28 characters so a numbered suffix
    // still fits.
    static const QRegularExpression invalid(QStringLiteral(R"([\[\]:*?/\\])"));
    QString name = title;
    name.remove(invalid);
    name = name.trimmed().left(28);
    if (name.isEmpty())
        name = QStringLiteral("Relatório");
    QString unique = name;
    // Names compare without case: a second "Sales" becomes "Sales 2", a third "Sales 3", with the
    // base cut to 25 characters.
    for (int n = 2; used.contains(unique.toUpper()); ++n)
        unique = name.left(25) + QStringLiteral(" %1").arg(n);
    used.insert(unique.toUpper());
    Q_UNUSED(index);
    return unique;
}

lxw_datetime toExcel(const QDateTime &moment)
{
    // Milliseconds are dropped; only whole seconds reach the cell.
    lxw_datetime d {};
    d.year = moment.date().year();
    d.month = moment.date().month();
    d.day = moment.date().day();
    d.hour = moment.time().hour();
    d.min = moment.time().minute();
    d.sec = moment.time().second();
    return d;
}

class Workbook
{
public:
    explicit Workbook(const QString &path)
        : m_path(path.toUtf8())
    {
        // m_path is a member, so the pointer given here stays valid for the book's life.
        m_book = workbook_new(m_path.constData());
        if (!m_book)
            throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path));
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
        m_date = workbook_add_format(m_book);
        format_set_num_format(m_date, "dd/mm/yyyy");
        m_dateTime = workbook_add_format(m_book);
        format_set_num_format(m_dateTime, "dd/mm/yyyy hh:mm");
        m_decimal = workbook_add_format(m_book);
        format_set_num_format(m_decimal, "#,##0.00");
    }
    // Closes a book left open when an exception skips close().
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book);
    }
    void close(const QString &path)
    {
        const lxw_error error = workbook_close(m_book);
        // Cleared before the check so the destructor never closes it a second time.
        m_book = nullptr;
        if (error != LXW_NO_ERROR)
            throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path));
    }

    lxw_workbook *m_book = nullptr;
    lxw_format *m_bold = nullptr;
    lxw_format *m_date = nullptr;
    lxw_format *m_dateTime = nullptr;
    lxw_format *m_decimal = nullptr;

private:
    QByteArray m_path;
};

void writeText(lxw_worksheet *sheet, int row, int column, const QString &text, lxw_format *format = nullptr)
{
    // Empty text leaves the cell blank instead of writing an empty string.
    if (!text.isEmpty())
        worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), format);
}

void writeValue(Workbook &book, lxw_worksheet *sheet, int row, int column, const QVariant &value,
                const ValueFormat &format, const QString &text)
{
    // A null value or empty formatted text leaves the cell blank.
    if (value.isNull() || text.isEmpty())
        return;
    switch (format.kind) {
    case ValueFormat::Kind::Integer:
    case ValueFormat::Kind::Decimal: {
        bool ok = false;
        const double n = value.toDouble(&ok);
        // Integers are stored without a number format and decimals with "#,##0.00"; a value that
        // does not convert falls through to text.
        if (ok) {
            worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), n,
                                   format.kind == ValueFormat::Kind::Decimal ? book.m_decimal : nullptr);
            return;
        }
        break;
    }
    case ValueFormat::Kind::Date:
    case ValueFormat::Kind::DateTime: {
        // A date becomes midnight of that day; an invalid moment is written as text.
        const QDateTime moment
            = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0)) : value.toDateTime();
        if (moment.isValid()) {
            lxw_datetime d = toExcel(moment);
            worksheet_write_datetime(sheet, lxw_row_t(row), lxw_col_t(column), &d,
                                     format.kind == ValueFormat::Kind::Date ? book.m_date : book.m_dateTime);
            return;
        }
        break;
    }
    default:
        break;
    }
    writeText(sheet, row, column, text);
}

} // namespace

qsizetype ReportSpreadsheet::write(const ReportDocument &document, const QString &path)
{
    Workbook book(path);
    QSet<QString> used;
    qsizetype written = 0;
    const ReportDefinition &definition = document.definition();
    for (int s = 0; s < definition.sections.size(); ++s) {
        const ReportSection &section = definition.sections.at(s);
        // The rows for section s come from the data at the same index, passed through keptRows
        // with the report's variables.
        const ReportRows rows = ReportDocument::keptRows(section, document.data().value(s), definition.variables);
        const QString title = section.title.isEmpty() ? definition.title : section.title;
        const QByteArray name = sheetName(title, s, used).toUtf8();
        lxw_worksheet *sheet = workbook_add_worksheet(book.m_book, name.constData());
        if (section.isListing()) {
            for (int c = 0; c < section.columns.size(); ++c) {
                writeText(sheet, 0, c, section.columns.at(c).caption, book.m_bold);
                // Column weights serve as widths, never narrower than 8.
                worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::max(8.0, section.columns.at(c).weight),
                                     nullptr);
            }
            for (qsizetype r = 0; r < rows.size(); ++r) {
                const RowView view(definition.variables, &rows, r);
                for (int c = 0; c < section.columns.size(); ++c) {
                    const ReportCell &cell = section.columns.at(c).cell;
                    const QString text = cell.evaluate(view);
                    // Plain column cells keep their raw value so numbers and dates stay typed;
                    // other cells are written as their evaluated text.
                    if (cell.kind() == ReportCell::Kind::Column)
                        writeValue(book, sheet, int(r) + 1, c, view.value(cell.name()), cell.format(), text);
                    else
                        writeText(sheet, int(r) + 1, c, text);
                }
            }
        } else {
            for (int c = 0; c < rows.columns().size(); ++c)
                writeText(sheet, 0, c, rows.columns().at(c), book.m_bold);
            for (qsizetype r = 0; r < rows.size(); ++r) {
                for (int c = 0; c < rows.columns().size(); ++c) {
                    const QVariant value = rows.value(r, c);
                    const int type = value.typeId();
                    ValueFormat format;
                    // With no columns to say how, the format follows the value's type; any other
                    // type keeps a default ValueFormat.
                    if (type == QMetaType::QDate)
                        format = ValueFormat::date();
                    else if (type == QMetaType::QDateTime)
                        format = ValueFormat::dateTime();
                    else if (type == QMetaType::Int || type == QMetaType::LongLong)
                        format = ValueFormat::integer();
                    else if (type == QMetaType::Double)
                        format = ValueFormat::decimal(2);
                    writeValue(book, sheet, int(r) + 1, c, value, format, format.apply(value));
                }
            }
        }
        // Counts detail rows only, not the caption rows.
        written += rows.size();
    }
    // Closing writes the file; a failure here throws even after every sheet was filled.
    book.close(path);
    return written;
}

} // namespace corvalis

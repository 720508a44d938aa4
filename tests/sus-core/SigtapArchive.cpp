/*
 * Builds an in-memory set of fixed-width tables and writes it as a zip. The constructor fills five
 * tables, stamping the competence on each row of every table that has DT_COMPETENCIA. setTable,
 * lines, setMember and removeMember let a test change the contents before writing. write derives
 * layout.txt, plus a NAME_layout.txt and a NAME.txt for each table, adds the extra members, drops
 * the removed names and compresses the rest.
 */
#include "SigtapArchive.h"

#include <QFile>

#include <zip.h>

#include <stdexcept>

namespace corvalis::test {

namespace {

// One byte per character: code points below 0x100 keep their value as a byte, one code point above
// that range gets its own byte, and every other character becomes '?'.
QByteArray ansi(const QString &text)
{
    QByteArray out;
    for (const QChar c : text)
        out.append(c.unicode() == 0x178 ? char(0x9F) : c.unicode() < 0x100 ? char(c.unicode()) : '?');
    return out;
}

// Ends every line, the last one included, with CR LF; an empty list gives an empty file.
QByteArray joinLines(const QList<QByteArray> &all)
{
    QByteArray out;
    for (const QByteArray &l : all)
        out += l + "\r\n";
    return out;
}

} // namespace

// Widths count bytes after conversion, so an accented letter takes one column: 'A09' at width 4
// becomes 'A09 ', and the 40-character procedure name fills its 40 columns exactly.
QByteArray SigtapArchive::record(std::initializer_list<std::pair<QString, int>> fields)
{
    QByteArray out;
    for (const auto &[text, width] : fields)
        out += ansi(text).left(width).leftJustified(width, ' ');
    return out;
}

SigtapArchive::SigtapArchive(const QString &competence)
    : m_competence(competence)
{
    // The competence goes into the DT_COMPETENCIA field of every table that has one; tb_cid has
    // none.
    const QString c = competence;
    // Each record is as wide as its columns added up: tb_registro rows are 2 + 50 + 6 = 58 bytes.
    setTable(QStringLiteral("tb_registro"),
             {{u"CO_REGISTRO"_qs, 2, u"VARCHAR2"_qs},
              {u"NO_REGISTRO"_qs, 50, u"VARCHAR2"_qs},
              {u"DT_COMPETENCIA"_qs, 6, u"CHAR"_qs}},
             {record({{u"01"_qs, 2}, {u"BPA (Consolidado)"_qs, 50}, {c, 6}}),
              record({{u"03"_qs, 2}, {u"AIH (Proc. Principal)"_qs, 50}, {c, 6}})});
    // tb_procedimento rows are 10 + 40 + 1 + 4 + 4 + 6 = 65 bytes, and each of the three
    // procedures has a different TP_SEXO.
    setTable(QStringLiteral("tb_procedimento"),
             {{u"CO_PROCEDIMENTO"_qs, 10, u"VARCHAR2"_qs},
              {u"NO_PROCEDIMENTO"_qs, 40, u"VARCHAR2"_qs},
              {u"TP_SEXO"_qs, 1, u"VARCHAR2"_qs},
              {u"VL_IDADE_MINIMA"_qs, 4, u"NUMBER"_qs},
              {u"VL_IDADE_MAXIMA"_qs, 4, u"NUMBER"_qs},
              {u"DT_COMPETENCIA"_qs, 6, u"CHAR"_qs}},
             {record({{u"0303010037"_qs, 10},
                      {u"TRATAMENTO DE OUTRAS DOENÇAS BACTERIANAS"_qs, 40},
                      {u"I"_qs, 1},
                      {u"0216"_qs, 4},
                      {u"1428"_qs, 4},
                      {c, 6}}),
              record({{u"0409030040"_qs, 10},
                      {u"RESSECÇÃO ENDOSCÓPICA DE PRÓSTATA"_qs, 40},
                      {u"M"_qs, 1},
                      {u"0000"_qs, 4},
                      {u"1560"_qs, 4},
                      {c, 6}}),
              record({{u"0310010039"_qs, 10},
                      {u"PARTO NORMAL"_qs, 40},
                      {u"F"_qs, 1},
                      {u"0120"_qs, 4},
                      {u"0600"_qs, 4},
                      {c, 6}})});
    // The three CIDs pair with the three procedures in rl_procedimento_cid below, each pair with
    // ST_PRINCIPAL 'S'.
    setTable(QStringLiteral("tb_cid"),
             {{u"CO_CID"_qs, 4, u"VARCHAR2"_qs}, {u"NO_CID"_qs, 30, u"VARCHAR2"_qs}, {u"TP_SEXO"_qs, 1, u"CHAR"_qs}},
             {record({{u"A09"_qs, 4}, {u"Diarréia e gastroenterite"_qs, 30}, {u"I"_qs, 1}}),
              record({{u"N40"_qs, 4}, {u"Hiperplasia da próstata"_qs, 30}, {u"M"_qs, 1}}),
              record({{u"O800"_qs, 4}, {u"Parto único espontâneo"_qs, 30}, {u"F"_qs, 1}})});
    setTable(QStringLiteral("rl_procedimento_cid"),
             {{u"CO_PROCEDIMENTO"_qs, 10, u"VARCHAR2"_qs},
              {u"CO_CID"_qs, 4, u"VARCHAR2"_qs},
              {u"ST_PRINCIPAL"_qs, 1, u"CHAR"_qs},
              {u"DT_COMPETENCIA"_qs, 6, u"CHAR"_qs}},
             {record({{u"0303010037"_qs, 10}, {u"A09"_qs, 4}, {u"S"_qs, 1}, {c, 6}}),
              record({{u"0409030040"_qs, 10}, {u"N40"_qs, 4}, {u"S"_qs, 1}, {c, 6}}),
              record({{u"0310010039"_qs, 10}, {u"O800"_qs, 4}, {u"S"_qs, 1}, {c, 6}})});
    // Group codes 03 and 04 match the first two digits of the procedure codes above.
    setTable(QStringLiteral("tb_grupo"),
             {{u"CO_GRUPO"_qs, 2, u"VARCHAR2"_qs},
              {u"NO_GRUPO"_qs, 20, u"VARCHAR2"_qs},
              {u"DT_COMPETENCIA"_qs, 6, u"CHAR"_qs}},
             {record({{u"03"_qs, 2}, {u"Procedimentos clínicos"_qs, 20}, {c, 6}}),
              record({{u"04"_qs, 2}, {u"Cirúrgicos"_qs, 20}, {c, 6}})});
}

void SigtapArchive::setTable(const QString &name, const QList<Column> &columns, const QList<QByteArray> &data)
{
    // A table keeps the position of its first declaration; declaring it again replaces only its
    // columns and lines.
    if (!m_order.contains(name))
        m_order << name;
    m_columns[name] = columns;
    m_lines[name] = data;
}

// Positions are 1-based and inclusive: in tb_registro, CO_REGISTRO spans 1-2, NO_REGISTRO 3-52 and
// DT_COMPETENCIA 53-58.
QByteArray SigtapArchive::tableLayout(const QList<Column> &columns)
{
    QByteArray out = "Coluna,Tamanho,Inicio,Fim,Tipo\r\n";
    int at = 1;
    for (const Column &c : columns) {
        out += QStringLiteral("%1,%2,%3,%4,%5\r\n")
                   .arg(c.name)
                   .arg(c.size)
                   .arg(at)
                   .arg(at + c.size - 1)
                   .arg(c.type)
                   .toLatin1();
        at += c.size;
    }
    return out;
}

QByteArray SigtapArchive::layoutText() const
{
    QByteArray out;
    for (const QString &name : m_order)
        out += name.toLatin1() + "\r\n" + tableLayout(m_columns.value(name)) + "\r\n";
    return out;
}

QString SigtapArchive::write(const QString &path) const
{
    // A QMap, so members are written sorted by name, whatever the table order.
    QMap<QString, QByteArray> members;
    members.insert(QStringLiteral("layout.txt"), layoutText());
    for (const QString &name : m_order) {
        members.insert(name + QStringLiteral("_layout.txt"), tableLayout(m_columns.value(name)));
        members.insert(name + QStringLiteral(".txt"), joinLines(m_lines.value(name)));
    }
    // Extra members are inserted after the generated ones, so they replace any generated member of
    // the same name.
    for (auto it = m_extra.cbegin(); it != m_extra.cend(); ++it)
        members.insert(it.key(), it.value());
    // Removal comes last, so it drops generated and extra members alike.
    for (const QString &name : m_removed)
        members.remove(name);

    // APPEND_STATUS_CREATE starts a new archive at the path.
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        throw std::runtime_error("cannot create the test archive");
    bool written = true;
    // The loop stops at the first member whose open, write or close fails.
    for (auto it = members.cbegin(); written && it != members.cend(); ++it) {
        const QByteArray name = it.key().toUtf8();
        zip_fileinfo info {};
        // Names flagged as UTF-8 (general purpose bit 11), as the real archives' are ASCII.
        written = zipOpenNewFileInZip4(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                       Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr,
                                       0, 0, 0x800)
                == ZIP_OK
            && zipWriteInFileInZip(zip, it.value().constData(), unsigned(it.value().size())) == ZIP_OK
            && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // The archive is closed even after a failed member, and then either failure throws.
    if (zipClose(zip, nullptr) != ZIP_OK || !written)
        throw std::runtime_error("cannot write the test archive");
    return path;
}

} // namespace corvalis::test

#include "TEstatisticaInternacao.h"

#include "db/Connection.h"

#include <QDate>
#include <QDateTime>

namespace corvalis {

namespace {

const QString kInsereMensal = QStringLiteral(
    "INSERT INTO INT_EST_MENSAL (ANO, MES, CD_TP_RELATORIO, NM_TP_RELATORIO, CD_ITEM_NIVEL_1, NM_ITEM_NIVEL_1, "
    "CD_ITEM_NIVEL_2, NM_ITEM_NIVEL_2, CD_ITEM_NIVEL_3, NM_ITEM_NIVEL_3, QUANTIDADE, PERCENTUAL, MEDIA, "
    "QT_TOTAL_ITEM, PERC_REF_TOTAL_ITEM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, '', ?, ?, ?, ?, ?)");

int code(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

QString name(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// The yearly aggregation of the months of a year, one statement per group
// of indicators: the identity (code, title, level codes and names) and the
// columns kept are grouped; the others are summed, averaged over twelve
// months whatever the number generated, or taken as the item's share of the
// code's year. ? is the year.
const char *const kIdentity = "ANO, CD_TP_RELATORIO, NM_TP_RELATORIO, CD_ITEM_NIVEL_1, NM_ITEM_NIVEL_1, "
                              "CD_ITEM_NIVEL_2, NM_ITEM_NIVEL_2, CD_ITEM_NIVEL_3, NM_ITEM_NIVEL_3";
const char *const kShare
    = "IIF(SUM(QT_TOTAL_ITEM) = 0, 0, "
      "COALESCE(SUM(SUM(QUANTIDADE)) OVER (PARTITION BY CD_TP_RELATORIO, CD_ITEM_NIVEL_1, CD_ITEM_NIVEL_2, "
      "CD_ITEM_NIVEL_3) * 100 / NULLIF(SUM(SUM(QUANTIDADE)) OVER (PARTITION BY CD_TP_RELATORIO), 0), 0))";

struct YearGroup
{
    const char *codes;
    const char *quantidade;
    const char *percentual;
    const char *media;
    const char *totalItem;
    const char *percRef;
};

// "K" marks a kept column (grouped), "S" a share.
const YearGroup kYearGroups[] = {
    {"1, 2", "SUM(QUANTIDADE)", "K", "K", "K", "K"},
    {"3, 4", "SUM(QUANTIDADE) / 12", "K", "K", "K", "K"},
    {"5, 6, 7, 10, 11, 14, 15, 16, 20, 21, 22, 23, 25, 29, 30, 31, 32, 34, 35", "SUM(QUANTIDADE)", "K",
     "SUM(MEDIA) / 12", "SUM(QT_TOTAL_ITEM)", "S"},
    {"8, 9, 24, 36", "SUM(QUANTIDADE)", "K", "SUM(MEDIA) / 12", "SUM(QT_TOTAL_ITEM)", "S"},
    {"17, 18, 19", "0", "K", "SUM(MEDIA) / 12", "0", "0"},
    {"12", "SUM(QUANTIDADE)", "SUM(PERCENTUAL)", "K", "SUM(QT_TOTAL_ITEM) / 12", "K"},
    {"13", "SUM(QUANTIDADE)", "SUM(PERCENTUAL)", "K", "SUM(QT_TOTAL_ITEM) / 12", "K"},
    {"33", "SUM(QUANTIDADE)", "S", "0", "SUM(QT_TOTAL_ITEM)", "0"},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, // 28: the year's mortality, below
    {"37", "SUM(QUANTIDADE)", "SUM(PERCENTUAL)", "K", "SUM(QT_TOTAL_ITEM) / 12", "K"},
};

QString yearGroupSql(const YearGroup &g)
{
    QStringList kept;
    QStringList values;
    const char *const columns[] = {"PERCENTUAL", "MEDIA", "QT_TOTAL_ITEM", "PERC_REF_TOTAL_ITEM"};
    const char *const rules[] = {g.percentual, g.media, g.totalItem, g.percRef};
    values << QString::fromLatin1(g.quantidade);
    for (int i = 0; i < 4; ++i) {
        const QString rule = QString::fromLatin1(rules[i]);
        if (rule == u"K") {
            kept << QString::fromLatin1(columns[i]);
            values << QString::fromLatin1(columns[i]);
        } else if (rule == u"S") {
            values << QString::fromLatin1(kShare);
        } else {
            values << rule;
        }
    }
    const QString identity = QString::fromLatin1(kIdentity);
    const QString groupBy = kept.isEmpty() ? identity : identity + QStringLiteral(", ") + kept.join(u", ");
    return QStringLiteral("INSERT INTO INT_EST_ANUAL (%1, QUANTIDADE, PERCENTUAL, MEDIA, QT_TOTAL_ITEM, "
                          "PERC_REF_TOTAL_ITEM) SELECT %1, %2 FROM INT_EST_MENSAL WHERE ANO = ? AND "
                          "CD_TP_RELATORIO IN (%3) GROUP BY %4")
        .arg(identity, values.join(u", "), QString::fromLatin1(g.codes), groupBy);
}

// The year's mortality per specialty: the year's deaths (code 25) over its
// exits (code 14) of the same specialty, 0 without exits or deaths.
const QString kYearMortality = QStringLiteral(
    "INSERT INTO INT_EST_ANUAL (ANO, CD_TP_RELATORIO, NM_TP_RELATORIO, CD_ITEM_NIVEL_1, NM_ITEM_NIVEL_1, "
    "CD_ITEM_NIVEL_2, NM_ITEM_NIVEL_2, CD_ITEM_NIVEL_3, NM_ITEM_NIVEL_3, QUANTIDADE, PERCENTUAL, MEDIA, "
    "QT_TOTAL_ITEM, PERC_REF_TOTAL_ITEM) "
    "SELECT M.ANO, M.CD_TP_RELATORIO, M.NM_TP_RELATORIO, M.CD_ITEM_NIVEL_1, M.NM_ITEM_NIVEL_1, "
    "M.CD_ITEM_NIVEL_2, M.NM_ITEM_NIVEL_2, M.CD_ITEM_NIVEL_3, M.NM_ITEM_NIVEL_3, "
    "COALESCE((SELECT SUM(O.QUANTIDADE) FROM INT_EST_MENSAL O WHERE O.ANO = M.ANO AND O.CD_TP_RELATORIO = 25 "
    "AND O.CD_ITEM_NIVEL_1 = M.CD_ITEM_NIVEL_1) * 100 / NULLIF((SELECT SUM(S.QUANTIDADE) FROM INT_EST_MENSAL S "
    "WHERE S.ANO = M.ANO AND S.CD_TP_RELATORIO = 14 AND S.CD_ITEM_NIVEL_1 = M.CD_ITEM_NIVEL_1), 0), 0), 0, 0, 0, 0 "
    "FROM INT_EST_MENSAL M WHERE M.ANO = ? AND M.CD_TP_RELATORIO = 28 "
    "GROUP BY M.ANO, M.CD_TP_RELATORIO, M.NM_TP_RELATORIO, M.CD_ITEM_NIVEL_1, M.NM_ITEM_NIVEL_1, "
    "M.CD_ITEM_NIVEL_2, M.NM_ITEM_NIVEL_2, M.CD_ITEM_NIVEL_3, M.NM_ITEM_NIVEL_3");

// The month's patient-days and bed-days computed once for all its steps, and
// forgotten when the month is done, however it ends.
class PreparedMonth
{
public:
    PreparedMonth(Connection &connection, int year, int month)
        : m_connection(connection)
    {
        m_connection.execute(QStringLiteral("EXECUTE PROCEDURE PP_INT_EST_PREPARA_PERIODO(?, ?)"), {month, year});
    }
    ~PreparedMonth()
    {
        try {
            m_connection.execute(QStringLiteral("EXECUTE PROCEDURE PP_INT_EST_LIBERA_PERIODO"));
        } catch (const std::exception &) {
            // The rows belong to the connection and go with it.
        }
    }
    PreparedMonth(const PreparedMonth &) = delete;
    PreparedMonth &operator=(const PreparedMonth &) = delete;

private:
    Connection &m_connection;
};

} // namespace

TEstatisticaInternacao::TEstatisticaInternacao(Connection &connection, Progress progress)
    : m_connection(connection)
    , m_progress(std::move(progress))
{ }

void TEstatisticaInternacao::step()
{
    if (m_progress.step)
        m_progress.step();
}

void TEstatisticaInternacao::insereMensal(const Row &row)
{
    m_rows << row;
}

void TEstatisticaInternacao::GeraDadosMes(int year, int month)
{
    m_year = year;
    m_month = month;
    m_rows.clear();
    m_monthPending = true;
    if (m_progress.start)
        m_progress.start(MonthlySteps);
    const PreparedMonth prepared(m_connection, year, month);
    for (int s = 1; s <= MonthlySteps; ++s) {
        runStep(s);
        step();
    }
}

// S: CODIGO, DESCRICAO, TOTAL, MEDIA, TOTAL_GERAL, PERCENTUAL_TOTAL_GERAL;
// S2: two code and name pairs before the same four values.
void TEstatisticaInternacao::standard(int code, const QString &title, const QString &sql, bool twoLevels,
                                      bool positiveOnly)
{
    const RowSet rows = m_connection.select(sql, {m_month, m_year});
    const int v = twoLevels ? 4 : 2;
    for (const QVariantList &r : rows.rows()) {
        if (positiveOnly && r.at(v).toDouble() <= 0)
            continue;
        Row row;
        row.code = code;
        row.title = title;
        row.level1 = corvalis::code(r.at(0));
        row.name1 = name(r.at(1));
        if (twoLevels) {
            row.level2 = corvalis::code(r.at(2));
            row.name2 = name(r.at(3));
        }
        row.quantidade = r.at(v).toDouble();
        row.media = r.at(v + 1).toDouble();
        row.totalItem = r.at(v + 2).toDouble();
        row.percRefTotal = r.at(v + 3).toDouble();
        insereMensal(row);
    }
}

void TEstatisticaInternacao::runStep(int s)
{
    // Rows copied out of the statement, so that a walk never outlives them.
    const auto query
        = [this](const QString &sql, const QVariantList &args) { return m_connection.select(sql, args).rows(); };
    const QDate first(m_year, m_month, 1);
    const QVariantList days = {QDateTime(first, QTime(0, 0)), QDateTime(first.addMonths(1).addDays(-1), QTime(0, 0))};
    const QVariantList monthYear = {m_month, m_year};
    const auto simple
        = [this](int code, const QString &title, const QList<QVariantList> &rows, int level1, int name1, int value) {
              for (const QVariantList &r : rows) {
                  Row row;
                  row.code = code;
                  row.title = title;
                  row.level1 = corvalis::code(r.at(level1));
                  row.name1 = name(r.at(name1));
                  row.quantidade = r.at(value).toDouble();
                  insereMensal(row);
              }
          };
    // Bed-days and their daily means share one query.
    const auto beds
        = [&](const QString &procedure, int count, int mean, const char *countTitle, const char *meanTitle) {
              const QList<QVariantList> rows = query(QStringLiteral("SELECT * FROM %1(?, ?)").arg(procedure), days);
              simple(count, QString::fromUtf8(countTitle), rows, 0, 1, 2);
              simple(mean, QString::fromUtf8(meanTitle), rows, 0, 1, 3);
          };
    const auto paired = [&](const char *procedure, int a, const char *titleA, int b, const char *titleB) {
        const QString sql = QStringLiteral("SELECT * FROM %1(?, ?)").arg(QString::fromLatin1(procedure));
        standard(a, QString::fromUtf8(titleA), sql, false, false);
        if (b)
            standard(b, QString::fromUtf8(titleB), sql, false, false);
    };
    const auto occupancy = [&](int code, const QString &title, const QString &sql, const QVariantList &args) {
        for (const QVariantList &r : query(sql, args)) {
            Row row;
            row.code = code;
            row.title = title;
            row.level1 = 1;
            row.name1 = title;
            row.level2 = 1;
            row.name2 = title;
            row.quantidade = r.at(0).toDouble();
            row.percentual = r.at(1).toDouble();
            row.totalItem = r.at(2).toDouble();
            insereMensal(row);
        }
    };
    // Mean stay per specialty or insurer, beside the hospital's.
    const auto meanStay = [&](int code, const char *title, int keyColumn) {
        const QList<QVariantList> rows
            = query(QStringLiteral("SELECT * FROM PP_INT_EST_MED_PERM_MES(?, ?)"), monthYear);
        QList<Row> grouped;
        QList<double> patients;
        QList<double> products;
        for (const QVariantList &r : rows) {
            const int key = corvalis::code(r.at(keyColumn));
            const double hospital = r.at(7).toDouble();
            qsizetype at = -1;
            for (qsizetype i = 0; i < grouped.size(); ++i) {
                if (grouped.at(i).level1 == key && grouped.at(i).totalItem == hospital)
                    at = i;
            }
            if (at < 0) {
                Row row;
                row.code = code;
                row.title = QString::fromUtf8(title);
                row.level1 = key;
                row.name1 = name(r.at(keyColumn + 1));
                row.totalItem = hospital;
                grouped << row;
                patients << 0;
                products << 0;
                at = grouped.size() - 1;
            }
            patients[at] += r.at(5).toDouble();
            products[at] += r.at(6).toDouble();
        }
        for (qsizetype i = 0; i < grouped.size(); ++i) {
            grouped[i].media = patients.at(i) == 0 ? 0 : products.at(i) / patients.at(i);
            insereMensal(grouped.at(i));
        }
    };
    // Births by sex or delivery type; the code is fixed by one word.
    const auto births = [&](int code, const char *title, const char *column, const char *word, int match, int other) {
        const QList<QVariantList> rows
            = query(QStringLiteral("SELECT %1, COUNT(*) FROM PP_INT_GET_PARTOS_PERIODO(?, ?) GROUP BY %1 ORDER BY %1")
                        .arg(QString::fromLatin1(column)),
                    days);
        for (const QVariantList &r : rows) {
            Row row;
            row.code = code;
            row.title = QString::fromUtf8(title);
            row.name1 = name(r.at(0));
            row.level1 = row.name1.toUpper() == QLatin1String(word) ? match : other;
            row.quantidade = r.at(1).toDouble();
            insereMensal(row);
        }
    };

    switch (s) {
    case 1:
        beds(QStringLiteral("PP_INT_EST_LEITOS_DIA_ESP"), 1, 3, "NUMERO DE LEITOS-DIA POR ESPECIALIDADE",
             "MEDIA DE LEITOS-DIA POR ESPECIALIDADE");
        break;
    case 2:
        beds(QStringLiteral("PP_INT_EST_LEITOS_DIA_SETOR"), 2, 4, "NUMERO DE LEITOS-DIA POR SETOR",
             "MEDIA DE LEITOS-DIA POR SETOR");
        break;
    case 3:
        paired("PP_INT_EST_PACIENTE_MES_ESP", 5, "NUMERO DE PACIENTES-DIA POR ESPECIALIDADE", 10,
               "MEDIA DE PACIENTES-DIA POR ESPECIALIDADE");
        break;
    case 4:
        paired("PP_INT_EST_PACIENTE_MES_SET", 6, "NUMERO DE PACIENTES-DIA POR SETOR", 11,
               "MEDIA DE PACIENTES-DIA POR SETOR");
        break;
    case 5:
        paired("PP_INT_EST_PACIENTE_MES_TP_APOS", 7, "NUMERO DE PACIENTES-DIA POR TIPO DE APOSENTO", 0, "");
        break;
    case 6:
        standard(8, QStringLiteral("PACIENTES-DIA DESDOBRAMENTO POR CONVENIO E ESPECIALIDADE"),
                 QStringLiteral("SELECT * FROM PP_INT_EST_PAC_MES_CONVESP(?, ?) WHERE TOTAL > 0 "
                                "ORDER BY NM_CONVENIO, NM_ESPECIALIDADE"),
                 true, false);
        break;
    case 7: {
        const QString sql = QStringLiteral("SELECT * FROM PP_INT_EST_INT_MES_CONVESP(?, ?) WHERE TOTAL > 0 "
                                           "ORDER BY 1, 2, 3, 4");
        standard(9, QStringLiteral("NUMERO DE PACIENTES DESDOBRAMENTO POR CONVENIO E ESPECIALIDADE"), sql, true, false);
        standard(24, QStringLiteral("NUMERO DE INTERNACOES POR ESPECIALIDADE - DETALHADO POR CONVENIO"), sql, true,
                 false);
        break;
    }
    case 8: {
        const QString contracted
            = m_connection
                  .scalar(QStringLiteral("SELECT VALOR FROM CONFIG_SISTEMA WHERE TABELA = 'EMPRESA' "
                                         "AND CAMPO = 'FL_NR_LEITOS_CONTRATADOS_SUS' AND CODIGO = '1' "
                                         "AND CD_USUARIO = 0"))
                  .toString();
        occupancy(
            12, QStringLiteral("TAXA DE OCUPACAO SUS - REFERENTE A %1 LEITOS CONTRATADOS").arg(contracted),
            QStringLiteral("SELECT NUM_INTERNAMENTOS, NUM_LEITOS, TAX_OCUPACAO FROM PP_INT_EST_TAX_OCUP_SUS(?, ?)"),
            monthYear);
        break;
    }
    case 9:
        occupancy(
            13, QStringLiteral("TAXA DE OCUPAÇÃO DO HOSPITAL"),
            QStringLiteral("SELECT NUM_INTERNAMENTOS, NUM_LEITOS, TAX_OCUPACAO FROM PP_INT_EST_TAX_OCUP_HOS(?, ?)"),
            {m_year, m_month});
        break;
    case 10:
        paired("PP_INT_EST_ALTAS_MES_ESP", 14, "NUMERO DE PACIENTES SAIDOS POR ESPECIALIDADE", 0, "");
        break;
    case 11:
        paired("PP_INT_EST_ALTAS_MES_SET", 15, "NUMERO DE PACIENTES SAIDOS POR SETOR", 0, "");
        break;
    case 12:
        paired("PP_INT_EST_ALTAS_MES_CONV", 16, "NUMERO DE PACIENTES SAIDOS POR CONVENIO", 0, "");
        break;
    case 13:
        meanStay(17, "MEDIA DE PERMANENCIA POR ESPECIALIDADE", 0);
        break;
    case 15:
        meanStay(19, "MEDIA DE PERMANENCIA POR CONVENIO", 2);
        break;
    case 16:
        for (const QVariantList &r :
             query(QStringLiteral("SELECT * FROM PP_INT_EST_MED_PERM_CLASSE(?, ?)"), monthYear)) {
            Row row;
            row.code = 20;
            row.title = QStringLiteral("NUMERO DE INTERNACOES POR FAIXA DE DIAS");
            row.level1 = corvalis::code(r.at(0));
            row.name1 = name(r.at(1));
            row.quantidade = r.at(2).toDouble();
            row.totalItem = r.at(3).toDouble();
            row.percRefTotal = r.at(4).toDouble();
            insereMensal(row);
        }
        break;
    case 17: {
        const char *const kinds[] = {"ESPECIALIDADE", "SETOR", "CONVENIO"};
        for (int k = 0; k < 3; ++k) {
            const qsizetype before = m_rows.size();
            standard(
                21 + k, QStringLiteral("NUMERO DE INTERNACOES POR %1").arg(QString::fromLatin1(kinds[k])),
                QStringLiteral("SELECT * FROM PP_INT_EST_ENTRADAS_MES(?, ?, '%1')").arg(QString::fromLatin1(kinds[k])),
                false, true);
            if (m_rows.size() == before)
                break; // no admission by specialty: none by sector or insurer either
        }
        break;
    }
    case 18:
        simple(25, QStringLiteral("NUMERO DE OBITOS POR ESPECIALIDADE"),
               query(QStringLiteral("SELECT * FROM PP_INT_EST_OBITO_MES_ESP(?, ?, '')"), monthYear), 0, 1, 2);
        break;
    case 19:
        for (const QVariantList &r :
             query(QStringLiteral("SELECT CD_ESPECIALIDADE, NM_ESPECIALIDADE, SUM(OBITOS_TOTAL), SUM(SAIDOS_TOTAL) "
                                  "FROM PP_INT_EST_GET_DADOS_MP(?, ?) GROUP BY 1, 2 ORDER BY 1, 2"),
                   monthYear)) {
            Row row;
            row.code = 28;
            row.title = QStringLiteral("TAXA DE MORTALIDADE POR ESPECIALIDADE");
            row.level1 = corvalis::code(r.at(0));
            row.name1 = name(r.at(1));
            const double exits = r.at(3).toDouble();
            row.quantidade = exits == 0 ? 0 : r.at(2).toDouble() * 100 / exits;
            insereMensal(row);
        }
        break;
    case 20:
        births(29, "NASCIMENTOS POR SEXO", "SEXO", "MASCULINO", 1, 2);
        break;
    case 21:
        births(30, "NASCIMENTOS POR TIPO DE PARTO", "TP_PARTO", "NORMAL", 2, 1);
        break;
    case 22:
    case 23:
        simple(s == 22 ? 31 : 32,
               s == 22 ? QStringLiteral("NUMERO DE CESAREAS POR CONVENIO")
                       : QStringLiteral("NUMERO DE PARTO NORMAL POR CONVENIO"),
               query(QStringLiteral("SELECT * FROM PP_INT_EST_PARTOS_MES(?, ?, 'TODOS', 'TODOS', ?, "
                                    "'CONVENIO')"),
                     {m_month, m_year, s == 22 ? QStringLiteral("CESAREA") : QStringLiteral("NORMAL")}),
               0, 1, 2);
        break;
    case 24:
        for (const QVariantList &r :
             query(QStringLiteral("SELECT CD_MEDICO, NM_MEDICO, CD_CONVENIO, NM_CONVENIO, QUANTIDADE, PERCENTUAL, "
                                  "TOTAL_GERAL FROM PP_INT_EST_PERC_MEDICO_CONV(?, ?) ORDER BY 1, 3"),
                   monthYear)) {
            Row row;
            row.code = 33;
            row.title = QStringLiteral("PERCENTUAL DE MEDICO POR CONVENIO - PACIENTES DIA");
            row.level1 = corvalis::code(r.at(0));
            row.name1 = name(r.at(1));
            row.level2 = corvalis::code(r.at(2));
            row.name2 = name(r.at(3));
            row.quantidade = r.at(4).toDouble();
            row.percentual = r.at(5).toDouble();
            row.totalItem = r.at(6).toDouble();
            insereMensal(row);
        }
        break;
    case 25:
        standard(34, QStringLiteral("NUMERO DE INTERNAMENTOS POR MEDICO"),
                 QStringLiteral("SELECT * FROM PP_INT_EST_ENTRADAS_MES(?, ?, 'MEDICO') ORDER BY CODIGO"), false, true);
        break;
    case 26:
        for (const QVariantList &r :
             query(QStringLiteral("SELECT CD_CONVENIO, NM_CONVENIO, QUANTIDADE, TOTAL_GERAL, PERCENTUAL "
                                  "FROM PP_INT_EST_PERC_INTERN_CONV(?, ?) ORDER BY 1"),
                   monthYear)) {
            Row row;
            row.code = 35;
            row.title = QStringLiteral("PERCENTUAL DE INTERNACOES POR CONVENIO");
            row.level1 = corvalis::code(r.at(0));
            row.name1 = name(r.at(1));
            row.quantidade = r.at(2).toDouble();
            row.totalItem = r.at(3).toDouble();
            row.percRefTotal = r.at(4).toDouble();
            insereMensal(row);
        }
        break;
    case 27:
        standard(36, QStringLiteral("PACIENTES DIA POR MEDICO E CONVENIO"),
                 QStringLiteral("SELECT * FROM PP_INT_EST_PAC_MES_CONVMED(?, ?)"), true, true);
        break;
    default: // steps 14 and 28 produce nothing
        break;
    }
}

void TEstatisticaInternacao::GravaDadosMes()
{
    if (!m_monthPending)
        return;
    Transaction transaction(m_connection);
    m_connection.execute(QStringLiteral("DELETE FROM INT_EST_MENSAL WHERE ANO = ? AND MES = ?"), {m_year, m_month});
    for (const Row &r : std::as_const(m_rows)) {
        m_connection.execute(kInsereMensal,
                             {m_year, m_month, r.code, r.title, r.level1, r.name1, r.level2, r.name2, r.quantidade,
                              r.percentual, r.media, r.totalItem, r.percRefTotal});
    }
    transaction.commit();
    m_rows.clear();
    m_monthPending = false;
}

void TEstatisticaInternacao::GeraDadosAno(int year)
{
    m_year = year;
    m_rows.clear();
    if (m_progress.start)
        m_progress.start(YearlyGroups);
    Transaction transaction(m_connection);
    m_connection.execute(QStringLiteral("DELETE FROM INT_EST_ANUAL WHERE ANO = ?"), {year});
    for (const YearGroup &group : kYearGroups) {
        m_connection.execute(group.codes ? yearGroupSql(group) : kYearMortality, {year});
        step();
    }
    transaction.commit();
}

void TEstatisticaInternacao::GravaDadosAno()
{
    // Every group is written by GeraDadosAno in its transaction.
}

} // namespace corvalis

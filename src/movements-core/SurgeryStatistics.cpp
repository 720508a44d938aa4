/*
 * Loads, checks and saves the surgery statistics of one attendance, either an admission or an
 * emergency-care record, in INT_ESTAT_CIRURGIA, keyed by attendance code and kind letter. load
 * reads the attendance's patient, insurer, physician, dates and sex. getEstatCirurgia reads the
 * saved row, validate checks a screen Request against the attendance, and record merges the
 * request into the row on screen. store validates, builds and writes that row in a transaction
 * retried on lock conflicts. The surgery size (porte) decides whether the date and the group flags
 * apply at all, and the obstetric groups apply only to female admissions.
 */
#include "SurgeryStatistics.h"

#include "db/Connection.h"
#include "db/LockRetry.h"
#include "services/OperacaoRecusada.h"

namespace corvalis {

const QString SurgeryStatistics::Titulo = QStringLiteral("Dados inválidos!");

namespace {

using Campo = Recusa::Campo;

// Indexed by Group value. Entry g must name the column that member maps group g to, because
// reading and saving walk both by the same index.
const char *const Columns[SurgeryStatistics::GroupCount] = {"IS_ANESTESIA_GERAL",
                                                            "IS_ANESTESIA_EPIDURAL",
                                                            "IS_ANESTESIA_ANALGESIA",
                                                            "IS_ANESTESIA_RAQUIDIANA",
                                                            "IS_ANESTESIA_LOCAL",
                                                            "IS_ANESTESIA_REGIONAL",
                                                            "IS_ANESTESIA_CAUDAL",
                                                            "IS_CURETAGEM",
                                                            "IS_PARTO_NORMAL",
                                                            "IS_AMNIOCENTESE",
                                                            "IS_CESAREA",
                                                            "IS_PARTO_DOMICILIAR",
                                                            "IS_GEMELAR"};

// Returns a writable reference to a group's field. Gemelar and GroupCount both fall through to
// IS_GEMELAR, so every value from the switch yields a field.
bool &member(TEstatCirurgia &r, SurgeryStatistics::Group g)
{
    using S = SurgeryStatistics;
    switch (g) {
    case S::Geral:
        return r.IS_ANESTESIA_GERAL;
    case S::Epidural:
        return r.IS_ANESTESIA_EPIDURAL;
    case S::Analgesia:
        return r.IS_ANESTESIA_ANALGESIA;
    case S::Raquidiana:
        return r.IS_ANESTESIA_RAQUIDIANA;
    case S::Local:
        return r.IS_ANESTESIA_LOCAL;
    case S::Regional:
        return r.IS_ANESTESIA_REGIONAL;
    case S::Caudal:
        return r.IS_ANESTESIA_CAUDAL;
    case S::Curetagem:
        return r.IS_CURETAGEM;
    case S::PartoNormal:
        return r.IS_PARTO_NORMAL;
    case S::Amniocentese:
        return r.IS_AMNIOCENTESE;
    case S::Cesarea:
        return r.IS_CESAREA;
    case S::PartoDomiciliar:
        return r.IS_PARTO_DOMICILIAR;
    case S::Gemelar:
    case S::GroupCount:
        break;
    }
    return r.IS_GEMELAR;
}

// EmergencyCare is stored as "P"; every other kind, Admission included, as "I".
QString kindLetter(SurgeryStatistics::Kind kind)
{
    return kind == SurgeryStatistics::Kind::EmergencyCare ? QStringLiteral("P") : QStringLiteral("I");
}

// Code and name as "12 - NAME"; a null value gives empty text on its side.
QString joined(const QVariant &code, const QVariant &name)
{
    return QStringLiteral("%1 - %2").arg(code.toString(), name.toString());
}

// Every refusal of this screen is an information box under Titulo, on no field unless one is
// given.
Recusa caixa(const QString &texto, Campo campo = Campo::Nenhum)
{
    return Recusa::information(texto, campo, SurgeryStatistics::Titulo);
}

} // namespace

SurgeryStatistics::SurgeryStatistics(Connection &connection)
    : m_c(connection)
{ }

// A non-positive code or an unknown attendance returns with encontrado false, which validate
// refuses. The two queries alias their columns to the same names, so one reading below serves both
// kinds.
SurgeryStatistics::Attendance SurgeryStatistics::load(int codigo, Kind kind)
{
    Attendance a;
    a.kind = kind;
    if (codigo <= 0)
        return a;
    RowSet rows;
    if (kind == Kind::Admission)
        rows = m_c.select(QStringLiteral("SELECT CD_PACIENTE, NM_PACIENTE, CD_CONVENIO, NM_CONVENIO, CD_MEDICO, "
                                         "NM_MEDICO, MED_INT_CPF, DT_INTERNACAO, DT_ALTA, SEXO "
                                         "FROM PP_INT_GET_DETALHES_INTERNACAO(?)"),
                          {codigo});
    else
        rows = m_c.select(QStringLiteral("SELECT A.COD_PACIENTE AS CD_PACIENTE, C.NOME AS NM_PACIENTE, "
                                         "A.COD_CONV AS CD_CONVENIO, V.CONVENIO AS NM_CONVENIO, "
                                         "A.COD_MEDICO AS CD_MEDICO, M.MEDICO AS NM_MEDICO, M.CPF AS MED_INT_CPF, "
                                         "A.DATA AS DT_INTERNACAO, A.DT_SAIDA AS DT_ALTA, C.SEXO "
                                         "FROM ALMAVERDE_ENTIQUETAS A "
                                         "JOIN CLIENTES C ON C.REGISTRO = A.COD_PACIENTE "
                                         "LEFT JOIN MEDICOS M ON M.COD = A.COD_MEDICO "
                                         "LEFT JOIN CONVENIOS V ON V.COD = A.COD_CONV WHERE A.COD_ID = ?"),
                          {codigo});
    if (rows.isEmpty())
        return a;
    a.encontrado = true;
    a.codigo = codigo;
    a.cdNmCliente = joined(rows.value(0, QStringLiteral("CD_PACIENTE")), rows.value(0, QStringLiteral("NM_PACIENTE")));
    a.cdNmConvenio = joined(rows.value(0, QStringLiteral("CD_CONVENIO")), rows.value(0, QStringLiteral("NM_CONVENIO")));
    // The physician text is "code - name - CPF", built from joined plus the CPF column.
    a.cdNmMedico = QStringLiteral("%1 - %2").arg(
        joined(rows.value(0, QStringLiteral("CD_MEDICO")), rows.value(0, QStringLiteral("NM_MEDICO"))),
        rows.value(0, QStringLiteral("MED_INT_CPF")).toString());
    a.dtAtendimento = rows.value(0, QStringLiteral("DT_INTERNACAO")).toDateTime();
    // An attendance without a discharge gets the current time as its end, so validate bounds the
    // surgery date by now.
    a.dtSaida = rows.value(0, QStringLiteral("DT_ALTA")).isNull()
        ? QDateTime::currentDateTime()
        : rows.value(0, QStringLiteral("DT_ALTA")).toDateTime();
    // Only the first letter counts after trimming and upper-casing: " f" and "Feminino" both mean
    // female, and a null SEXO does not.
    a.feminino = rows.value(0, QStringLiteral("SEXO")).toString().trimmed().toUpper().startsWith(u'F');
    return a;
}

// Columns are read by position: 0 is the date, 1 the size letter, and 2+g is group g in Columns
// order. With no row, only TP_ATENDIMENTO is filled and CD_ATENDIMENTO keeps its default.
TEstatCirurgia SurgeryStatistics::getEstatCirurgia(int codigo, Kind kind)
{
    TEstatCirurgia r;
    QStringList columns {QStringLiteral("DT_CIRURGIA"), QStringLiteral("TP_CIRURGIA")};
    for (const char *column : Columns)
        columns << QString::fromLatin1(column);
    const RowSet rows = m_c.select(QStringLiteral("SELECT %1 FROM INT_ESTAT_CIRURGIA WHERE CD_ATENDIMENTO = ? "
                                                  "AND TP_ATENDIMENTO = ?")
                                       .arg(columns.join(QStringLiteral(", "))),
                                   {codigo, kindLetter(kind)});
    r.TP_ATENDIMENTO = kindLetter(kind);
    if (rows.isEmpty())
        return r;
    r.CD_ATENDIMENTO = codigo;
    r.DT_CIRURGIA = rows.value(0, 0).toDate();
    r.TP_CIRURGIA = rows.value(0, 1).toString().trimmed();
    // A flag is true only when the stored text trims to exactly "T"; null or "F" gives false.
    for (int g = 0; g < GroupCount; ++g)
        member(r, Group(g)) = rows.value(0, 2 + g).toString().trimmed() == u"T";
    return r;
}

void SurgeryStatistics::saveEstatCirurgia(const TEstatCirurgia &record)
{
    QStringList columns {QStringLiteral("CD_ATENDIMENTO"), QStringLiteral("TP_ATENDIMENTO"),
                         QStringLiteral("DT_CIRURGIA"), QStringLiteral("TP_CIRURGIA")};
    // Copied because member needs a non-const reference.
    TEstatCirurgia r = record;
    // An invalid date is bound as a typed null QDate, so the column receives NULL.
    QVariantList values {r.CD_ATENDIMENTO, r.TP_ATENDIMENTO,
                         r.DT_CIRURGIA.isValid() ? QVariant(r.DT_CIRURGIA) : QVariant(QMetaType::fromType<QDate>()),
                         r.TP_CIRURGIA};
    for (int g = 0; g < GroupCount; ++g) {
        columns << QString::fromLatin1(Columns[g]);
        values << (member(r, Group(g)) ? QStringLiteral("T") : QStringLiteral("F"));
    }
    // One placeholder per column: three columns would give "?, ?, ?", the trailing ", " chopped.
    const QString marks = QStringLiteral("?, ").repeated(columns.size()).chopped(2);
    // UPDATE OR INSERT … MATCHING updates the row with the same kind and code or inserts one, so
    // saving again keeps a single row per attendance.
    m_c.execute(QStringLiteral("UPDATE OR INSERT INTO INT_ESTAT_CIRURGIA (%1) VALUES (%2) "
                               "MATCHING (TP_ATENDIMENTO, CD_ATENDIMENTO)")
                    .arg(columns.join(QStringLiteral(", ")), marks),
                values);
}

// Sizes 1 to 3 take a date and groups; 0 (letter N) and an unchosen -1 take neither.
bool SurgeryStatistics::dateEnabled(int porte)
{
    return porte >= 1 && porte <= 3;
}

bool SurgeryStatistics::groupEnabled(Group group, int porte, const Attendance &attendance)
{
    if (!dateEnabled(porte))
        return false;
    switch (group) {
    case PartoDomiciliar:
    case PartoNormal:
    case Gemelar:
    case Amniocentese:
    case Cesarea:
        return attendance.kind == Kind::Admission && attendance.feminino;
    default:
        return true;
    }
}

// Maps an index to its stored letter: 0 N, 1 P, 2 M, 3 G. Any other index gives empty text.
QString SurgeryStatistics::surgerySizeLetter(int porte)
{
    static const QStringList letters {QStringLiteral("N"), QStringLiteral("P"), QStringLiteral("M"),
                                      QStringLiteral("G")};
    return porte >= 0 && porte < letters.size() ? letters.at(porte) : QString();
}

// The inverse of surgerySizeLetter, ignoring case and surrounding spaces: " g " gives 3, and an
// unknown or empty letter gives -1.
int SurgeryStatistics::porteIndex(const QString &letter)
{
    for (int i = 0; i < 4; ++i)
        if (surgerySizeLetter(i) == letter.trimmed().toUpper())
            return i;
    return -1;
}

// Date checks apply only when the size takes a date. The date is compared as midnight against the
// end moment, so a surgery on the discharge day passes: with a discharge at 14:00 on day D, date D
// gives D 00:00, which is not later. Against the start, only the day counts.
std::optional<Recusa> SurgeryStatistics::validate(const Request &r, const Attendance &a, const QDate &today)
{
    if (r.codigo <= 0 || !a.encontrado)
        return caixa(QStringLiteral("Não foi selecionado nenhum atendimento para o movimento, verifique!"));
    if (dateEnabled(r.porte)) {
        const QDate data = QDate::fromString(r.data.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!data.isValid())
            return caixa(QStringLiteral("A data informada não é uma data válida, verifique!"), Campo::Data);
        if (data > today)
            return caixa(QStringLiteral("A data informada não pode ser maior que a data atual, verifique!"),
                         Campo::Data);
        const QDateTime inicio(data, QTime(0, 0));
        if (a.kind == Kind::Admission) {
            if (inicio > a.dtSaida)
                return caixa(QStringLiteral("A data informada não pode ser maior que a data de alta, verifique!"),
                             Campo::Data);
            if (data < a.dtAtendimento.date())
                return caixa(
                    QStringLiteral("A data informada não pode ser menor que a data de internamento, verifique!"),
                    Campo::Data);
        } else {
            if (inicio > a.dtSaida)
                return caixa(QStringLiteral("A data informada não pode ser maior que a data de saída, verifique!"),
                             Campo::Data);
            if (data < a.dtAtendimento.date())
                return caixa(
                    QStringLiteral("A data informada não pode ser menor que a data de atendimento, verifique!"),
                    Campo::Data);
        }
    }
    // The order the groups are looked at; -1 is the size of the surgery.
    const int order[] = {Geral,     Analgesia,    Epidural,        Local,       Raquidiana, Caudal, Regional,
                         Curetagem, Amniocentese, PartoDomiciliar, PartoNormal, Cesarea,    -1,     Gemelar};
    // A group that does not apply passes, and one that applies but has no answer (an empty
    // optional) is refused. The -1 entry refuses an unchosen size. Because size -1 disables every
    // group, an empty request is first stopped at that entry.
    for (const int g : order) {
        const bool missing = g < 0 ? r.porte < 0 : groupEnabled(Group(g), r.porte, a) && !r.groups.at(g).has_value();
        if (missing)
            return caixa(QStringLiteral("É necessário informar todos os dados, verifique!"));
    }
    return std::nullopt;
}

// Starts from the row on screen, so a size without a date keeps the shown DT_CIRURGIA. Groups that
// do not apply are stored false, and so are unanswered ones.
TEstatCirurgia SurgeryStatistics::record(const Request &r, const Attendance &a, const TEstatCirurgia &shown)
{
    TEstatCirurgia e = shown;
    e.CD_ATENDIMENTO = r.codigo;
    e.TP_ATENDIMENTO = kindLetter(a.kind);
    if (dateEnabled(r.porte))
        e.DT_CIRURGIA = QDate::fromString(r.data.trimmed(), QStringLiteral("dd/MM/yyyy"));
    e.TP_CIRURGIA = surgerySizeLetter(r.porte);
    for (int g = 0; g < GroupCount; ++g)
        member(e, Group(g)) = groupEnabled(Group(g), r.porte, a) && r.groups.at(g).value_or(false);
    return e;
}

// Validation happens before the transaction and the row is built once; only the write is retried
// on lock conflict.
void SurgeryStatistics::store(const Request &r, const Attendance &a, const TEstatCirurgia &shown)
{
    if (const auto recusa = validate(r, a))
        throw OperacaoRecusada(*recusa);
    const TEstatCirurgia e = record(r, a, shown);
    retryOnLockConflict(m_c, [&] {
        Transaction transaction(m_c);
        saveEstatCirurgia(e);
        transaction.commit();
        return 0;
    });
}

} // namespace corvalis

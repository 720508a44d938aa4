/*
 * Copies an admission from the main database into a SUS account held in a second database. apply
 * is the entry point. Inside a retried transaction it locks or creates the admission's control
 * row, skips versions already applied, and then either writes the account through writeAccount or
 * removes one that billing has not taken up. It then records the new version and whether the
 * account is active. writeAccount reads the patient, discharge, physician, transfer, procedures
 * and diagnoses from the principal connection, finds or creates the patient through patient(), and
 * inserts or updates CONTAS_INTERNACAO and its child rows. The helpers turn blank text and zero
 * codes into nulls and cut text to the column widths.
 */
#include "SusAccountWriter.h"

#include "UnifiedTableCodes.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/LockRetry.h"

#include <QStringList>

namespace corvalis {

namespace {

// Trims the text, returns null when it is blank, and otherwise cuts it to largura characters; e.g.
// "  Centro " with width 3 gives "Cen".
QVariant textoOuNulo(const QVariant &value, int largura)
{
    const QString text = value.toString().trimmed();
    return text.isEmpty() ? QVariant() : QVariant(text.left(largura));
}

// Null and zero both become null, and so does any value whose toInt yields 0, such as non-numeric
// text.
QVariant inteiroOuNulo(const QVariant &value)
{
    return value.isNull() || value.toInt() == 0 ? QVariant() : QVariant(value.toInt());
}

// "FEMININO" -> "F", "MASCULINO" -> "M"; anything else is not identified.
QString sexo(const QVariant &value)
{
    // Only the first letter decides: "fem" gives "F", and an empty value gives "I".
    const QString text = value.toString().trimmed().toUpper();
    if (text.startsWith(u'F'))
        return QStringLiteral("F");
    if (text.startsWith(u'M'))
        return QStringLiteral("M");
    return QStringLiteral("I");
}

bool isUniqueViolation(const DatabaseError &error)
{
    // The check matches the wording of the error detail rather than an error code.
    return error.detail().contains(u"violation of PRIMARY or UNIQUE KEY", Qt::CaseInsensitive);
}

// Pairs a column name with its value, so that writeAccount can build the names, placeholders and
// values in one shared order.
struct Coluna
{
    const char16_t *nome;
    QVariant valor;
};

} // namespace

SusAccountWriter::SusAccountWriter(Connection &principal, Connection &sus)
    : m_principal(principal)
    , m_sus(sus)
{ }

// A blank or "A" situation means the account is still free; any other value means billing has
// taken it up.
bool SusAccountWriter::isTakenUp(const QVariant &situacao)
{
    const QString s = situacao.toString().trimmed();
    return !s.isEmpty() && s != u"A";
}

SusAccountWriter::Situacao SusAccountWriter::state(int cdInternamento)
{
    Situacao s;
    const RowSet rows = m_sus.select(
        QStringLiteral("SELECT NR_VERSAO, FL_ATIVA FROM EXPORTACOES_INTERNACAO WHERE CD_INTERNAMENTO = ?"),
        {cdInternamento});
    if (!rows.isEmpty()) {
        s.versao = rows.value(0, QStringLiteral("NR_VERSAO")).toInt();
        // The account counts as active only when FL_ATIVA is exactly "T".
        s.ativa = rows.value(0, QStringLiteral("FL_ATIVA")).toString() == u"T";
    }
    return s;
}

bool SusAccountWriter::takenUp(int cdInternamento)
{
    return isTakenUp(m_sus.scalar(QStringLiteral("SELECT FL_SITUACAO FROM CONTAS_INTERNACAO WHERE CD_INTERNAMENTO = ?"),
                                  {cdInternamento}));
}

SusAccountWriter::Situacao SusAccountWriter::apply(int cdInternamento, int versao, bool exportar)
{
    // A unique violation on the first attempt earns one more pass; anything else, or any failure
    // on the second pass, is rethrown. Each pass also has the lock-conflict retries of
    // retryOnLockConflict.
    for (int tentativa = 0;; ++tentativa) {
        try {
            return retryOnLockConflict(m_sus, [&] {
                Transaction transaction(m_sus);
                // The admission's control row serialises every workstation
                // that writes this admission's account.
                const int travada
                    = m_sus.execute(QStringLiteral("UPDATE EXPORTACOES_INTERNACAO SET NR_VERSAO = NR_VERSAO "
                                                   "WHERE CD_INTERNAMENTO = ?"),
                                    {cdInternamento});
                // No control row was updated, so one is created with version 0 and inactive. If
                // another workstation inserts it at the same moment, the unique violation reaches
                // the outer catch.
                if (travada == 0)
                    m_sus.execute(QStringLiteral("INSERT INTO EXPORTACOES_INTERNACAO (CD_INTERNAMENTO, NR_VERSAO, "
                                                 "FL_ATIVA) VALUES (?, 0, 'F')"),
                                  {cdInternamento});
                // The state is read only after the row is locked, so no other writer can change it
                // before this transaction ends.
                const Situacao atual = state(cdInternamento);
                // Example: asked for version 5 while the row already holds 7, the stored state is
                // returned unchanged. The commit still ends the transaction and keeps any control
                // row just inserted.
                if (atual.versao >= versao) {
                    // Applied already, or overtaken by a newer change.
                    transaction.commit();
                    return atual;
                }
                // The account's row stays: the billing side's own columns
                // (the AIH number, how far billing has taken it) are kept,
                // and an account the billing side has taken up is never
                // removed behind its back.
                const RowSet conta = m_sus.select(QStringLiteral("SELECT ID, FL_SITUACAO FROM CONTAS_INTERNACAO "
                                                                 "WHERE CD_INTERNAMENTO = ?"),
                                                  {cdInternamento});
                // writeAccount treats an id above zero as an existing account to update in place.
                const int id = conta.value(0, QStringLiteral("ID")).toInt();
                // When the account is taken up, a removal throws. The transaction is never
                // committed, and the outer catch rethrows the error because it is not a unique
                // violation.
                if (exportar) {
                    writeAccount(cdInternamento, versao, id);
                } else if (id > 0) {
                    if (isTakenUp(conta.value(0, QStringLiteral("FL_SITUACAO"))))
                        throw DatabaseError(
                            QStringLiteral("A conta SUS da internação %1 já foi assumida pelo faturamento e não "
                                           "pode ser retirada.")
                                .arg(cdInternamento),
                            DatabaseError::Kind::Statement,
                            QStringLiteral("FL_SITUACAO %1")
                                .arg(conta.value(0, QStringLiteral("FL_SITUACAO")).toString()));
                    m_sus.execute(QStringLiteral("DELETE FROM CONTAS_INTERNACAO WHERE ID = ?"), {id});
                }
                // Stores the version just applied, "T" or "F" for active, and the time of the
                // update.
                m_sus.execute(QStringLiteral("UPDATE EXPORTACOES_INTERNACAO SET NR_VERSAO = ?, FL_ATIVA = ?, "
                                             "DT_ATUALIZACAO = CURRENT_TIMESTAMP WHERE CD_INTERNAMENTO = ?"),
                              {versao, exportar ? QStringLiteral("T") : QStringLiteral("F"), cdInternamento});
                transaction.commit();
                return Situacao {versao, exportar};
            });
        } catch (const DatabaseError &error) {
            // Two workstations creating the control row at once: the second
            // finds it on its next attempt.
            if (tentativa > 0 || !isUniqueViolation(error))
                throw;
        }
    }
}

// Matches on the first 60 characters of the name, the birth text and the first 50 characters of
// the mother's name. Among duplicates, the lowest ID wins.
int SusAccountWriter::patient(const QString &nome, const QString &nascimento, const QString &mae,
                              const QString &prontuario)
{
    // The SUS database knows a patient by name, birth date and mother's name.
    const QVariant existente
        = m_sus.scalar(QStringLiteral("SELECT FIRST 1 ID FROM PACIENTES WHERE NOME = ? AND NASCIMENTO = ? "
                                      "AND NOME_MAE = ? ORDER BY ID"),
                       {nome.left(60), nascimento, mae.left(50)});
    // An invalid variant is taken to mean no match. For an existing patient, the record number is
    // filled in only when it is blank, never overwritten.
    if (existente.isValid()) {
        if (!prontuario.trimmed().isEmpty())
            m_sus.execute(QStringLiteral("UPDATE PACIENTES SET REGISTRO = ? WHERE ID = ? AND "
                                         "(REGISTRO IS NULL OR TRIM(REGISTRO) = '')"),
                          {prontuario.trimmed(), existente});
        return existente.toInt();
    }
    // Creates the patient with a generator ID; a blank record number is stored as null, cut to 20
    // characters.
    return m_sus
        .scalar(QStringLiteral("INSERT INTO PACIENTES (ID, REGISTRO, NOME, NASCIMENTO, NOME_MAE) VALUES "
                               "(NEXT VALUE FOR GEN_PACIENTES_ID, ?, ?, ?, ?) RETURNING ID"),
                {textoOuNulo(prontuario, 20), nome.left(60), nascimento, mae.left(50)})
        .toInt();
}

void SusAccountWriter::writeAccount(int cdInternamento, int versao, int idExistente)
{
    // CLIENTES is the only inner join, so an admission without its patient row comes back empty.
    // The card number comes from a covenant whose TP_CONVENIO is '1', preferring the admission's
    // own covenant.
    const RowSet adm = m_principal.select(
        QStringLiteral(
            "SELECT I.CD_PACIENTE, C.NOME, C.NASCIMENTO, C.SEXO, C.MAE, C.CPF_CLI, C.CGC, C.PRONTUARIO, "
            "C.ENDERECO, C.NUMERO, C.BAIRRO, C.CEP, CI.CODMUNICIPIO, CI.CIDADE, CI.UF, I.CD_CONVENIO, "
            "CV.CONVENIO, I.DT_INTERNACAO, I.DT_ALTA, I.CD_ESPECIALIDADE, E.NM_ESPECIALIDADE, "
            "AUX.CARATER_INTERNACAO, AUX.REGIME_INTERNACAO, AUX.CID10_1, AUX.CID10_2, AUX.CID10_OBITO, "
            "AUX.CID10_OBITO_MORTE, "
            "(SELECT FIRST 1 CC.MATRICULA FROM INT_CONVENIOS_CLIENTE CC JOIN CONVENIOS V ON V.COD = CC.CD_CONVENIO "
            " WHERE CC.CD_CLIENTE = I.CD_PACIENTE AND V.TP_CONVENIO = '1' "
            " ORDER BY IIF(CC.CD_CONVENIO = I.CD_CONVENIO, 0, 1)) AS NR_CARTAO_SUS "
            "FROM INT_INTERNAMENTOS I JOIN CLIENTES C ON C.REGISTRO = I.CD_PACIENTE "
            "LEFT JOIN CEP CI ON CI.COD = C.CODCIDADE LEFT JOIN CONVENIOS CV ON CV.COD = I.CD_CONVENIO "
            "LEFT JOIN GLO_ESPECIALIDADES E ON E.CD_ESPECIALIDADE = I.CD_ESPECIALIDADE "
            "LEFT JOIN INT_INTERNAMENTOS_AUX AUX ON AUX.CD_INTERNAMENTO = I.CD_INTERNAMENTO "
            "WHERE I.CD_INTERNAMENTO = ?"),
        {cdInternamento});
    if (adm.isEmpty())
        throw DatabaseError(QStringLiteral("A internação %1 não existe; não há o que exportar.").arg(cdInternamento));
    auto a = [&adm](const char *column) { return adm.value(0, QString::fromLatin1(column)); };

    // Physician, sector and bed: at the discharge when there is one in force,
    // else the current ones.
    const RowSet atual = m_principal.select(
        QStringLiteral("SELECT CD_ALTA, CD_MEDICO, CD_SETOR, NM_SETOR, CD_QUARTO, LEITO, NM_TIPO_APOSENTO "
                       "FROM PP_INT_GET_DETALHES_INTERNACAO(?)"),
        {cdInternamento});
    // With no discharge (0), the current physician, sector and bed are kept.
    const int cdAlta = atual.value(0, QStringLiteral("CD_ALTA")).toInt();
    QVariant medico = atual.value(0, QStringLiteral("CD_MEDICO")), setor = atual.value(0, QStringLiteral("CD_SETOR")),
             nmSetor = atual.value(0, QStringLiteral("NM_SETOR"));
    QVariant quarto = atual.value(0, QStringLiteral("CD_QUARTO")), leito = atual.value(0, QStringLiteral("LEITO"));
    QVariant tipoAlta, nmTipoAlta, docObito;
    // When the discharge has details, all five values are taken from it, along with the discharge
    // type and death document.
    if (cdAlta > 0) {
        const RowSet alta = m_principal.select(
            QStringLiteral("SELECT CD_TIPO_ALTA, NM_TIPO_ALTA, NR_DOC_OBITO, CD_MEDICO, CD_SETOR, NM_SETOR, "
                           "CD_QUARTO, LEITO FROM PP_INT_GET_DETALHES_ALTA(?)"),
            {cdAlta});
        if (!alta.isEmpty()) {
            tipoAlta = alta.value(0, QStringLiteral("CD_TIPO_ALTA"));
            nmTipoAlta = alta.value(0, QStringLiteral("NM_TIPO_ALTA"));
            docObito = alta.value(0, QStringLiteral("NR_DOC_OBITO"));
            medico = alta.value(0, QStringLiteral("CD_MEDICO"));
            setor = alta.value(0, QStringLiteral("CD_SETOR"));
            nmSetor = alta.value(0, QStringLiteral("NM_SETOR"));
            quarto = alta.value(0, QStringLiteral("CD_QUARTO"));
            leito = alta.value(0, QStringLiteral("LEITO"));
        }
    }
    const RowSet med = m_principal.select(
        QStringLiteral("SELECT MEDICO, CRM, UF_CONSELHO, CPF, CNS_PROFISSIONAL FROM MEDICOS WHERE COD = ?"), {medico});
    // Takes the newest transfer row (highest ID) of the discharge.
    const RowSet remocao = m_principal.select(
        QStringLiteral("SELECT FIRST 1 T.NM_ENTIDADE_REMOCAO, CI.CIDADE, CI.CODMUNICIPIO, CI.UF, T.MOTIVO "
                       "FROM INT_ALTA_TRANSFERENCIA T LEFT JOIN CEP CI ON CI.COD = T.CD_CIDADE "
                       "WHERE T.CD_ALTA = ? ORDER BY T.ID DESC"),
        {cdAlta});

    // Procedures: the SUS items of the admission's billing bulletin, or the
    // infection-control procedure of an admission without one.
    struct Procedimento
    {
        QString codigo;
        int quantidade;
    };
    QList<Procedimento> procedimentos;
    // The main procedure sorts first, then the others by ID; rows without a procedure code are
    // skipped.
    const RowSet itens = m_principal.select(
        QStringLiteral("SELECT I.CD_PROCEDIMENTO, I.QUANTIDADE "
                       "FROM FAT_FATURAMENTO_ITENS_SUS I JOIN FAT_FATURAMENTO F ON F.CD_FATURAMENTO = I.CD_FATURAMENTO "
                       "WHERE F.TP_ATENDIMENTO = 'I' AND F.CD_ATENDIMENTO = ? AND I.CD_PROCEDIMENTO IS NOT NULL "
                       "ORDER BY IIF(I.FL_PROCEDIMENTO_PRINCIPAL = 'T', 0, 1), I.ID"),
        {cdInternamento});
    // A quantity of zero or null becomes 1.
    for (qsizetype i = 0; i < itens.size(); ++i)
        procedimentos << Procedimento {itens.value(i, QStringLiteral("CD_PROCEDIMENTO")).toString().trimmed(),
                                       qMax(1, itens.value(i, QStringLiteral("QUANTIDADE")).toInt())};
    // Used only when the bulletin has no items: the newest infection-control procedure, with
    // quantity 1.
    if (procedimentos.isEmpty()) {
        const QString cih = m_principal
                                .scalar(QStringLiteral("SELECT FIRST 1 CD_PROCEDIMENTO FROM INT_PROCEDIMENTO_CIH "
                                                       "WHERE CD_INTERNACAO = ? ORDER BY ID DESC"),
                                        {cdInternamento})
                                .toString()
                                .trimmed();
        if (!cih.isEmpty())
            procedimentos << Procedimento {cih, 1};
    }
    // The names in force in the unified table, or the newest it had.
    UnifiedTableCodes codes(m_principal);
    auto nomeProcedimento = [&codes](const QString &codigo) { return codes.procedureName(codigo); };
    auto nomeCid = [&codes](const QString &codigo) { return codes.cidName(codigo); };

    const QDate nascimento = a("NASCIMENTO").toDate();
    // The birth date is sent as "yyyyMMdd" text, or as a null string when it is invalid.
    const QString nascimentoSus = nascimento.isValid() ? nascimento.toString(QStringLiteral("yyyyMMdd")) : QString();
    const int idPaciente
        = patient(a("NOME").toString(), nascimentoSus, a("MAE").toString().trimmed(), a("PRONTUARIO").toString());
    const QDateTime entrada = a("DT_INTERNACAO").toDateTime();
    const QDateTime saida = a("DT_ALTA").toDateTime();
    // The competence month comes from the discharge, or from the admission when there is no
    // discharge.
    const QDateTime referencia = saida.isValid() ? saida : entrada;
    // Counts whole days between the dates, at least 1. Admitted on the 1st and discharged on the
    // 4th gives 3; a same-day discharge gives 1. The value is null while the patient is still
    // admitted.
    const QVariant permanencia
        = saida.isValid() ? QVariant(qMax<qint64>(1, entrada.date().daysTo(saida.date()))) : QVariant();
    const QString principal = procedimentos.isEmpty() ? QString() : procedimentos.constFirst().codigo;

    // This list fixes the column order for both the INSERT and the UPDATE; each textoOuNulo width
    // is that column's cut.
    const QList<Coluna> colunas = {
        {u"CD_INTERNAMENTO", cdInternamento},
        {u"NR_VERSAO", versao},
        {u"ID_PACIENTE", idPaciente},
        {u"NR_PRONTUARIO", textoOuNulo(a("PRONTUARIO"), 20)},
        {u"CD_PACIENTE", a("CD_PACIENTE")},
        {u"NM_PACIENTE", a("NOME").toString().left(100)},
        {u"DT_NASCIMENTO", a("NASCIMENTO")},
        {u"SEXO", sexo(a("SEXO"))},
        {u"NM_MAE", textoOuNulo(a("MAE"), 100)},
        {u"NR_CPF", textoOuNulo(a("CPF_CLI"), 14)},
        {u"NR_DOCUMENTO", textoOuNulo(a("CGC"), 20)},
        {u"NR_CARTAO_SUS", textoOuNulo(a("NR_CARTAO_SUS"), 30)},
        {u"NM_ENDERECO", textoOuNulo(a("ENDERECO"), 100)},
        {u"NR_ENDERECO", textoOuNulo(a("NUMERO"), 10)},
        {u"NM_BAIRRO", textoOuNulo(a("BAIRRO"), 60)},
        {u"NR_CEP", textoOuNulo(a("CEP"), 9)},
        {u"CD_MUNICIPIO_IBGE", textoOuNulo(a("CODMUNICIPIO"), 7)},
        {u"NM_MUNICIPIO", textoOuNulo(a("CIDADE"), 60)},
        {u"UF", textoOuNulo(a("UF"), 2)},
        {u"CD_CONVENIO", a("CD_CONVENIO")},
        {u"NM_CONVENIO", textoOuNulo(a("CONVENIO"), 100)},
        {u"DT_INTERNACAO", entrada},
        {u"DT_ALTA", saida.isValid() ? QVariant(saida) : QVariant()},
        {u"QT_DIAS_PERMANENCIA", permanencia},
        {u"COMPETENCIA", referencia.toString(QStringLiteral("yyyyMM"))},
        {u"CARATER_INTERNACAO", textoOuNulo(a("CARATER_INTERNACAO"), 1)},
        {u"REGIME_INTERNACAO", textoOuNulo(a("REGIME_INTERNACAO"), 1)},
        {u"CD_TIPO_ALTA", inteiroOuNulo(tipoAlta)},
        {u"NM_TIPO_ALTA", textoOuNulo(nmTipoAlta, 60)},
        {u"NR_DOC_OBITO", textoOuNulo(docObito, 20)},
        {u"NM_ENTIDADE_REMOCAO", textoOuNulo(remocao.value(0, QStringLiteral("NM_ENTIDADE_REMOCAO")), 100)},
        {u"NM_MUNICIPIO_REMOCAO", textoOuNulo(remocao.value(0, QStringLiteral("CIDADE")), 60)},
        {u"CD_MUNICIPIO_REMOCAO", textoOuNulo(remocao.value(0, QStringLiteral("CODMUNICIPIO")), 7)},
        {u"UF_REMOCAO", textoOuNulo(remocao.value(0, QStringLiteral("UF")), 2)},
        {u"MOTIVO_REMOCAO", textoOuNulo(remocao.value(0, QStringLiteral("MOTIVO")), 300)},
        {u"CD_ESPECIALIDADE", a("CD_ESPECIALIDADE")},
        {u"NM_ESPECIALIDADE", textoOuNulo(a("NM_ESPECIALIDADE"), 60)},
        {u"CD_MEDICO", inteiroOuNulo(medico)},
        {u"NM_MEDICO", textoOuNulo(med.value(0, QStringLiteral("MEDICO")), 100)},
        {u"NR_CRM", textoOuNulo(med.value(0, QStringLiteral("CRM")), 20)},
        {u"UF_CONSELHO", textoOuNulo(med.value(0, QStringLiteral("UF_CONSELHO")), 2)},
        {u"NR_CPF_MEDICO", textoOuNulo(med.value(0, QStringLiteral("CPF")), 14)},
        {u"NR_CNS_MEDICO", textoOuNulo(med.value(0, QStringLiteral("CNS_PROFISSIONAL")), 15)},
        {u"CD_SETOR", inteiroOuNulo(setor)},
        {u"NM_SETOR", textoOuNulo(nmSetor, 60)},
        {u"CD_QUARTO", inteiroOuNulo(quarto)},
        {u"CD_LEITO", inteiroOuNulo(leito)},
        {u"NM_TIPO_QUARTO", textoOuNulo(atual.value(0, QStringLiteral("NM_TIPO_APOSENTO")), 60)},
        {u"CD_PROCEDIMENTO", textoOuNulo(principal, 10)},
        {u"NM_PROCEDIMENTO", principal.isEmpty() ? QVariant() : textoOuNulo(nomeProcedimento(principal), 250)},
        {u"CD_CID_PRINCIPAL", textoOuNulo(a("CID10_1"), 4)},
    };
    // Three parallel lists, built in the order of colunas, so each name lines up with its
    // placeholder and value.
    QStringList nomes;
    QStringList marcas;
    QVariantList valores;
    for (const Coluna &c : colunas) {
        nomes << QString::fromUtf16(c.nome);
        marcas << QStringLiteral("?");
        valores << c.valor;
    }
    int conta = idExistente;
    // Only the listed columns are overwritten; any other columns of the row keep their values. The
    // child rows are deleted here and inserted again below.
    if (conta > 0) {
        // Corrected in place: only the admission's own columns, and its
        // diagnoses and procedures written again.
        QStringList atribuicoes;
        for (const QString &nome : nomes)
            atribuicoes << nome + QStringLiteral(" = ?");
        m_sus.execute(QStringLiteral("UPDATE CONTAS_INTERNACAO SET %1, DT_EXPORTACAO = CURRENT_TIMESTAMP WHERE ID = ?")
                          .arg(atribuicoes.join(QStringLiteral(", "))),
                      valores + QVariantList {conta});
        m_sus.execute(QStringLiteral("DELETE FROM CONTAS_INTERNACAO_DIAGNOSTICOS WHERE ID_CONTA = ?"), {conta});
        m_sus.execute(QStringLiteral("DELETE FROM CONTAS_INTERNACAO_PROCEDIMENTOS WHERE ID_CONTA = ?"), {conta});
    } else {
        // The column names in the SQL come only from the fixed list above; every value travels as
        // a parameter.
        conta = m_sus
                    .scalar(QStringLiteral("INSERT INTO CONTAS_INTERNACAO (ID, %1) VALUES (NEXT VALUE FOR "
                                           "GEN_CONTAS_INTERNACAO_ID, %2) RETURNING ID")
                                .arg(nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                            valores)
                    .toInt();
    }

    // Maps each diagnosis type to its CID column. Blank CIDs are skipped, and each code is cut to
    // 4 characters.
    const struct
    {
        const char16_t *tipo;
        const char *coluna;
    } diagnosticos[] = {{u"P", "CID10_1"}, {u"S", "CID10_2"}, {u"A", "CID10_OBITO"}, {u"M", "CID10_OBITO_MORTE"}};
    for (const auto &d : diagnosticos) {
        const QString cid = a(d.coluna).toString().trimmed();
        if (cid.isEmpty())
            continue;
        m_sus.execute(
            QStringLiteral("INSERT INTO CONTAS_INTERNACAO_DIAGNOSTICOS (ID, ID_CONTA, TP_DIAGNOSTICO, "
                           "CD_CID, NM_CID) VALUES (NEXT VALUE FOR GEN_CONTAS_INTERNACAO_DIAG_ID, ?, ?, ?, ?)"),
            {conta, QString::fromUtf16(d.tipo), cid.left(4), textoOuNulo(nomeCid(cid), 100)});
    }
    // The list is ordered with the main procedure first.
    for (qsizetype i = 0; i < procedimentos.size(); ++i) {
        // Only the first procedure, the main one by the earlier sort, is flagged "T".
        const Procedimento &p = procedimentos.at(i);
        m_sus.execute(QStringLiteral("INSERT INTO CONTAS_INTERNACAO_PROCEDIMENTOS (ID, ID_CONTA, CD_PROCEDIMENTO, "
                                     "NM_PROCEDIMENTO, QUANTIDADE, FL_PRINCIPAL) VALUES (NEXT VALUE FOR "
                                     "GEN_CONTAS_INTERNACAO_PROC_ID, ?, ?, ?, ?, ?)"),
                      {conta, p.codigo.left(10), textoOuNulo(nomeProcedimento(p.codigo), 250), p.quantidade,
                       i == 0 ? QStringLiteral("T") : QStringLiteral("F")});
    }
}

} // namespace corvalis

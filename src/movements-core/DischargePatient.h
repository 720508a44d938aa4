#pragma once

#include "services/Recusa.h"
#include "services/TypedMoment.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvalis {

class Connection;
class TFrmConecta;

// What the discharge screen confirms: its fields as the clerk left them.
struct PedidoAlta
{
    int internacao = 0;
    int medico = 0; // the physician of the details row
    QString cid1; // CID10_1 and the other three CID fields of the admission
    QString cid2;
    QString cidObitoAssociada; // CID10_OBITO
    QString cidObitoMorte; // CID10_OBITO_MORTE
    int tipoAlta = 0;
    QString docObito;
    TypedMoment momento; // the date and time fields, read by the screen
    QString estado; // destination of a transfer to another institution (type 31)
    int cidade = 0;
    QString instituicao;
    QString motivo;
    QString procedimento; // SUS procedure for SUS admissions, infection-control one otherwise
};

// What a confirmed discharge did. The discharge itself is either written
// whole (and then this is answered) or not at all (an exception). The SUS
// export comes after it: when the SUS database did not take it, the export
// stays owed and falhaExportacao says why; the discharge stands.
struct ResultadoAlta
{
    int cdAlta = 0;
    QDateTime dtAlta;
    bool sus = false; // exported to the SUS billing database rather than to infection control
    bool exportacaoPendente = false;
    QString falhaExportacao;
};

// The discharge (TfrmAltaPacientes) without its screen: the rules that
// enable its fields, its checks in order with their texts, and its writes in
// one transaction followed by the SUS export or the infection-control data.
class DischargePatient
{
public:
    static const QString Titulo; // "Alta de internamento!"
    static const QString MensagemSucesso; // "Alta realizada com sucesso!"
    static const QString PerguntaCancelar; // "Confirma o cancelamento da alta?"

    DischargePatient(TFrmConecta &conecta, int userCode);

    // Opening the screen: refused when nobody is in hospital now.
    std::optional<Recusa> open();
    // Choosing the admission (leaving its field). For a SUS admission the
    // billing bulletin the procedure goes into is made here when missing.
    std::optional<Recusa> load(int internacao);

    // Field rules from the configuration.
    bool physicianEditable(); // FL_ALTERA_MEDICO_INT_APOS_ALTA is "T"
    bool cid1Enabled(); // FL_ALTA_CID1 is not "F"
    bool procedureEnabled(); // FL_ALTA_PROC_CIH is not "F"
    static bool cid2Enabled(bool cid1Habilitado, const QString &cid1); // primary begins with S or T
    static bool deathEnabled(bool cid1Habilitado, int tipoAlta); // death CIDs and certificate: the death types
    static bool transferEnabled(int tipoAlta); // transfer to another institution
    // The destination of a transfer to another institution: state, city and
    // institution, in that order; the first one missing.
    static std::optional<Recusa> incompleteDestination(const QString &estado, int cidade, const QString &instituicao);
    static bool isDeath(int tipoAlta);
    static bool isDeliveryProcedure(const QString &procedimento);
    // The births screen must open before the checks: the procedure is a birth
    // and the admission has no birth recorded.
    bool requiresBirthRecord(const PedidoAlta &pedido);

    // The checks of "Confirma", in order; the first that fails.
    std::optional<Recusa> validate(const PedidoAlta &pedido);
    // Checks again and writes the discharge; throws OperacaoRecusada when a
    // check fails (also one that another workstation made fail meanwhile),
    // DatabaseError when the database fails. Nothing is written then.
    ResultadoAlta confirm(const PedidoAlta &pedido);

    // The moment of the admission's latest movement of any kind: no
    // discharge may come before it.
    static QDateTime latestMovement(Connection &connection, int internacao);

private:
    std::optional<Recusa> check(const PedidoAlta &pedido, const QDateTime &agora);
    void saveProcedure(const PedidoAlta &pedido, int convenio, const QDateTime &dtInternacao, int log);
    void saveAuxiliaryData(const PedidoAlta &pedido);

    TFrmConecta &m_conecta;
    Connection &m_c;
    int m_userCode;
};

} // namespace corvalis

#pragma once

#include "AdmissionDetails.h"
#include "services/Recusa.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvalis {

class Connection;

// What "Complementa dados Internação" stores for one admission: its
// complementary row (INT_INTERNAMENTOS_AUX), the principal procedure, the
// patient's card of the insurer and the death certificate number. The four
// lists hold their stored codes ("" for the blank item).
struct ComplementaryRecord
{
    int internacao = 0;
    QString cid1;
    QString cid2;
    QString cidObitoAssociada; // CID10_OBITO
    QString cidObitoMorte; // CID10_OBITO_MORTE
    QString regime; // REGIME_INTERNACAO: "1".."3"
    QString carater; // CARATER_INTERNACAO: "U", "E"
    QString acidente; // INDICADOR_ACIDENTE: "0".."2"
    QString obitoMulher; // TP_OBITO_MULHER: "1".."3"
    QString procedimento; // the SUS item or the infection-control procedure
    QString docObito; // INT_ALTAS.NR_DOC_OBITO
    QString matricula; // the card (INT_CONVENIOS_CLIENTE)
    QString titular;
    QDate validade;
};

// An admission as the screen loads it: what enables its fields, and the
// record as stored (or as a new one starts).
struct ComplementaryAdmission
{
    bool encontrada = false;
    AdmissionDetails detalhes;
    bool sus = false;
    bool feminino = false;
    bool obito = false; // a death: both death CIDs and the certificate number
    bool obitoMulher = false; // a death of a woman
    bool cartao = false; // the card fields
    int guias = 0;
    QString competencia; // the SIGTAP competence the procedure is checked in
    ComplementaryRecord record;
};

// The complementary data of an admission (TfrmComplementaDadosInternacao)
// without the screen: loading, the diagnosis, procedure and card look-ups
// with their messages, the checks of "Confirmar" and the stores, all in one
// transaction.
class ComplementaryData
{
public:
    static const QString TituloInconsistente; // "Dados inconsistentes!"
    static const QString PerguntaCancelar; // "Tem certeza que deseja cancelar as alterações?"

    // The lists, item 0 blank, and the codes their items store.
    enum class Lista { Regime, Carater, Acidente, ObitoMulher };
    static QStringList items(Lista lista);
    static QStringList codes(Lista lista);
    // A stored code outside the list shows the blank item.
    static int indexOf(Lista lista, const QString &code);
    static QString codeAt(Lista lista, int index);

    explicit ComplementaryData(Connection &connection);

    ComplementaryAdmission load(int internacao);
    static Recusa notFound(); // "Internamento não localizado, verifique!"
    // The SIGTAP competence of one admission: the one in force, else the
    // month of its discharge, else the current month.
    QString competence(const AdmissionDetails &detalhes);

    struct Resposta
    {
        std::optional<Recusa> recusa;
        QString nome;
        bool habilitaSecundario = false; // principal CID beginning with S or T
    };
    // A diagnosis field; `excluido` is the code it may not repeat (the
    // principal for the secondary, the secondary for the death causes).
    Resposta cid(Recusa::Campo campo, const QString &codigo, const QString &sexo, const QString &excluido = {});
    // The procedure, related to the principal CID in the competence, for the
    // patient's age at the admission and sex.
    Resposta procedure(const QString &codigo, const QString &cid1, const QString &competencia, const QDate &nascimento,
                       const QDateTime &internacao, const QString &sexo);
    static bool secondaryEnabled(const QString &cid1);
    // The card held by another patient: "Este CARTÃO encontra-se cadastrado
    // para o cliente" and that patient's name.
    std::optional<Recusa> cardRefusal(int paciente, int convenio, const QString &numero);

    // The checks of "Confirmar", in order: an admission loaded, the two
    // required lists, then every code typed checked again.
    std::optional<Recusa> validate(const ComplementaryRecord &record);
    // Checks again and stores the card, the certificate number, the
    // complementary row and the procedure in one transaction. Throws
    // OperacaoRecusada or DatabaseError, writing nothing.
    void confirm(const ComplementaryRecord &record);

private:
    std::optional<Recusa> checkCodes(const ComplementaryRecord &record, const ComplementaryAdmission &a);
    void storeProcedure(const ComplementaryRecord &record, const ComplementaryAdmission &a);

    Connection &m_c;
};

} // namespace corvalis

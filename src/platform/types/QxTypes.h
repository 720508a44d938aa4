#pragma once

// Shared records and enumerations of the admission system.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace corvalis {

// Kind of an item that can be moved into or interdicted: bed, sector or room.
enum class TTipoMovimento { Leito = 0, Setor = 1, Quarto = 2 };

// The letter stored for a kind: "L", "S" or "Q".
QString GetDescricaoTipoMovimentoInternacao(TTipoMovimento tipo);

enum class TStatusPaciente {
    Liberado = 0, // free to be admitted
    Internado = 1, // in hospital
    Falecido = 2, // deceased
    RetornoRecente = 3, // discharged less than the readmission limit ago
};

enum class TStatusInternacao { Ativa = 0, Outra = 1 };

// Bed status as GetStatusLeito answers it.
enum class TStatusLeito { Ocupado = 0, Interditado = 1, Inativo = 2, Livre = 3 };

// Texts of the bed map procedures.
QString bedStatusText(TStatusLeito status);

enum class TQuartoLeitoPesquisa {
    Todos = 0,
    Disponivel = 1,
    Ocupado = 2,
    Inativo = 3,
    Interditado = 4,
};

struct TConfiguracaoAtualInternacao
{
    int CD_CONVENIO = 0;
    int CD_ESPECIALIDADE = 0;
    int CD_MEDICO = 0;
    int CD_SETOR = 0;
    int CD_QUARTO = 0;
    int LEITO = 0;
    QDateTime DT_INTERNACAO;
    int ID_DT_INTERNACAO = 0;
};

struct TConvenioInfo
{
    int codigo = 0;
    QString nome;
    bool exigeNrCartao = false; // card number required
    bool exigeGuia = false; // authorization guide required
    bool convenioParticular = false; // private insurer (false for SUS)
    bool encontrado = false;
};

struct TRelImpressosInternacao
{
    QList<int> impressos; // form numbers
    QList<int> copias; // copies of each form
};

struct TInternaInfo
{
    int CD_INTERNAMENTO = 0;
    int CD_PACIENTE = 0;
    QString NM_PACIENTE;
    QDateTime DT_INTERNACAO;
    QDateTime DT_ALTA; // the current moment while the admission is open
    bool emAberto = false;
    int idade = 0; // whole years at the admission
    bool encontrado = false;
};

struct TDetalhesCliente
{
    int REGISTRO = 0;
    QString NOME;
    QDate NASCIMENTO;
    QString CGC; // identity document
    QString CPF;
    QString MAE;
    QString PRONTUARIO;
    QString SEXO;
    bool encontrado = false;
};

} // namespace corvalis

#pragma once

#include <QString>

namespace corvalis {

class Connection;

// The company-wide settings edited on "Configurações do sistema", read with
// their defaults and written back together.
struct ConfiguracaoInternacao
{
    // Codes: 0 means none.
    int medicoPrincipal = 0;
    int medicoSecundario = 0;
    int especialidadePsiquiatria = 0;
    QString sequenciaInicial; // the medical-record sequence, formatted

    bool editaProntuario = false;
    bool exportaSus = false;
    bool exportaCih = false;
    bool procedimentoAlta = false;
    bool partosAlta = false;
    bool gerarImpressosPosInternacao = false;
    int qtDiasRetornoAlta = 0;
    bool imprimeLaudoSus = false;
    bool imprimeLaudoSusMudancaProcedimento = false;
    bool partosPosAlta = false;
    bool procedimentosPosAlta = false;
    bool alteraMedicoAposAlta = false;
    bool ignoraDataInternaRetroativo = false;
    bool impressosTipoInternamento = false;
    bool suprimirMedicoLaudoSus = false;
    int leitosSusContratados = 0;
    int copiasLaudoSus = 2;
    // Flags of the bound boxes; the first three read as on while unset.
    bool altaCid1 = true;
    bool altaProcCih = true;
    bool exigeCartaoTodosConvenios = true;
    bool agrupaEspecialidadeF11 = false;
    bool estatisticaAltaInt = false;
    // The HL7 feed to other systems and its peers, one per line; the days a
    // delivered message stays in the outbox (0 keeps the default, 90).
    bool enviaHl7 = false;
    QString destinosHl7;
    int diasGuardaHl7 = 90;

    static ConfiguracaoInternacao load(Connection &connection);
    // Writes every key in one transaction: all of them or none. The user
    // must hold the right to change the system's settings (OperacaoRecusada).
    void save(Connection &connection, int userCode) const;
    // Writes every key but the five flags of the bound boxes, which the
    // screen stores through its boxes; call it inside the transaction that
    // also writes those. Checks the right too.
    void saveValues(Connection &connection, int userCode) const;

    // Why the peers' text cannot be stored (empty when it can).
    static QString problemaDestinosHl7(const QString &destinos);

    // Number fields: the text read as a whole number, or the default.
    static int number(const QString &text, int padrao);
};

} // namespace corvalis

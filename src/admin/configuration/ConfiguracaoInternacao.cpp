#include "ConfiguracaoInternacao.h"

#include "auth/AccessRights.h"
#include "db/Connection.h"
#include "services/ConfigStore.h"
#include "services/KeyGenerator.h"
#include "services/MedicalRecordNumbers.h"

#include <QRegularExpression>

namespace corvalis {

namespace {

int codigo(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value > 0 ? value : 0;
}

QString flag(bool on)
{
    return on ? QStringLiteral("T") : QStringLiteral("F");
}

QString codigoTexto(int code)
{
    return code > 0 ? QString::number(code) : QString();
}

} // namespace

int ConfiguracaoInternacao::numero(const QString &text, int padrao)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : padrao;
}

ConfiguracaoInternacao ConfiguracaoInternacao::carregar(Connection &connection)
{
    ConfigStore store(connection);
    auto value = [&store](const char *key) { return store.empresa(QString::fromLatin1(key)); };
    auto isOn = [&value](const char *key) { return value(key) == u"T"; };
    auto notOff = [&value](const char *key) { return value(key) != u"F"; };

    ConfiguracaoInternacao c;
    c.medicoPrincipal = codigo(value("FL_MEDICO_PRINCIPAL"));
    c.medicoSecundario = codigo(value("FL_MEDICO_SECUNDARIO"));
    c.especialidadePsiquiatria = codigo(value("FL_ESP_PSIQUIATRIA"));
    c.sequenciaInicial = MedicalRecordNumbers::FormataNR_PRONTUARIO(
        QString::number(KeyGenerator(connection).valorAtual(QStringLiteral("GEN_EMPRESA_PRONTUARIO"))));
    c.editaProntuario = isOn("FL_EDITA_PRONTUARIO");
    c.exportaSus = isOn("FL_EXPORTA_SUS");
    c.exportaCih = isOn("FL_EXPORTA_CIH");
    c.procedimentoAlta = isOn("FL_PROCEDIMENTO_ALTA");
    c.partosAlta = isOn("FL_PARTOS_ALTA");
    c.gerarImpressosPosInternacao = isOn("FL_GERAR_IMPRESSOS_POS_INTERNACAO");
    c.qtDiasRetornoAlta = numero(value("FL_QT_DIAS_RETORNO_ALTA"), 0);
    c.imprimeLaudoSus = isOn("FL_IMPRIME_LAUDO_SUS_POS_INTERNACAO");
    c.imprimeLaudoSusMudancaProcedimento = isOn("FL_IMPRIME_LAUDO_SUS_MUD_PROC_POS_INTERNACAO");
    c.partosPosAlta = isOn("FL_PARTOS_POS_ALTA");
    c.procedimentosPosAlta = isOn("FL_PROCEDIMENTOS_POS_ALTA");
    c.alteraMedicoAposAlta = isOn("FL_ALTERA_MEDICO_INT_APOS_ALTA");
    c.ignoraDataInternaRetroativo = isOn("FL_IGNORA_DATA_INTERNA_RETROATIVO");
    c.impressosTipoInternamento = isOn("FL_IMPRESSOS_TIPO_INTERNAMENTO");
    c.suprimirMedicoLaudoSus = isOn("FL_SUPRIMIR_MEDICO_LAUDO_SUS");
    c.leitosSusContratados = numero(value("FL_NR_LEITOS_CONTRATADOS_SUS"), 0);
    c.copiasLaudoSus = numero(value("FL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO"), 2);
    // These three are read elsewhere as "unless F": unset means on, and the
    // box shows what is in force.
    c.altaCid1 = notOff("FL_ALTA_CID1");
    c.altaProcCih = notOff("FL_ALTA_PROC_CIH");
    c.exigeCartaoTodosConvenios = notOff("FL_EXIGE_NR_CARTAO_TODOS_CONVENIOS");
    c.agrupaEspecialidadeF11 = isOn("FL_AGRUPA_ESPECIALIDADE_F11");
    c.estatisticaAltaInt = isOn("FL_ESTATISTICA_ALTA_INT");
    return c;
}

void ConfiguracaoInternacao::gravar(Connection &connection, int userCode) const
{
    Transaction transaction(connection);
    gravarValores(connection, userCode);
    ConfigStore store(connection);
    auto set = [&store](const char *key, const QString &value) {
        store.GloSetConfigSystemValue(QStringLiteral("EMPRESA"), QString::fromLatin1(key), QStringLiteral("1"), value);
    };
    set("FL_ALTA_CID1", flag(altaCid1));
    set("FL_ALTA_PROC_CIH", flag(altaProcCih));
    set("FL_EXIGE_NR_CARTAO_TODOS_CONVENIOS", flag(exigeCartaoTodosConvenios));
    set("FL_AGRUPA_ESPECIALIDADE_F11", flag(agrupaEspecialidadeF11));
    set("FL_ESTATISTICA_ALTA_INT", flag(estatisticaAltaInt));
    transaction.commit();
}

void ConfiguracaoInternacao::gravarValores(Connection &connection, int userCode) const
{
    AccessRights(connection, userCode).require(AccessRights::Right::SystemSettings);
    ConfigStore store(connection);
    auto set = [&store](const char *key, const QString &value) {
        store.GloSetConfigSystemValue(QStringLiteral("EMPRESA"), QString::fromLatin1(key), QStringLiteral("1"), value);
    };
    Transaction transaction(connection);
    set("FL_MEDICO_PRINCIPAL", codigoTexto(medicoPrincipal));
    set("FL_MEDICO_SECUNDARIO", codigoTexto(medicoSecundario));
    set("FL_ESP_PSIQUIATRIA", codigoTexto(especialidadePsiquiatria));
    set("FL_NUM_PRONTUARIO",
        MedicalRecordNumbers::FormataNR_PRONTUARIO(
            sequenciaInicial.trimmed().contains(QRegularExpression(QStringLiteral("\\d"))) ? sequenciaInicial
                                                                                           : QStringLiteral("0")));
    set("FL_EDITA_PRONTUARIO", flag(editaProntuario));
    set("FL_EXPORTA_SUS", flag(exportaSus));
    set("FL_EXPORTA_CIH", flag(exportaCih));
    set("FL_PROCEDIMENTO_ALTA", flag(procedimentoAlta));
    set("FL_PARTOS_ALTA", flag(partosAlta));
    set("FL_GERAR_IMPRESSOS_POS_INTERNACAO", flag(gerarImpressosPosInternacao));
    set("FL_QT_DIAS_RETORNO_ALTA", QString::number(qtDiasRetornoAlta));
    set("FL_IMPRIME_LAUDO_SUS_POS_INTERNACAO", flag(imprimeLaudoSus));
    set("FL_IMPRIME_LAUDO_SUS_MUD_PROC_POS_INTERNACAO", flag(imprimeLaudoSusMudancaProcedimento));
    set("FL_PARTOS_POS_ALTA", flag(partosPosAlta));
    set("FL_PROCEDIMENTOS_POS_ALTA", flag(procedimentosPosAlta));
    set("FL_ALTERA_MEDICO_INT_APOS_ALTA", flag(alteraMedicoAposAlta));
    set("FL_IGNORA_DATA_INTERNA_RETROATIVO", flag(ignoraDataInternaRetroativo));
    set("FL_IMPRESSOS_TIPO_INTERNAMENTO", flag(impressosTipoInternamento));
    set("FL_SUPRIMIR_MEDICO_LAUDO_SUS", flag(suprimirMedicoLaudoSus));
    set("FL_NR_LEITOS_CONTRATADOS_SUS", QString::number(leitosSusContratados));
    set("FL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO", QString::number(copiasLaudoSus));
    transaction.commit();
}

} // namespace corvalis

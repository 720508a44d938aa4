/*
 * Fills a database with a fictional hospital's registers inside one transaction, in order:
 * company, places, clinical registers, wards and beds, physicians, insurers and patients. Most
 * rows take their codes from sequences, and later steps refer to earlier rows by hard-coded codes,
 * assuming the sequences number them from 1 in insertion order. DemoHistory later reads these
 * beds, internal active physicians, private insurers and active patients. Patient data comes from
 * a fixed seed, apart from dates taken from today.
 */
#include "DemoHospital.h"

#include "db/Connection.h"
#include "services/MedicalRecordNumbers.h"

#include <QDate>
#include <QRandomGenerator>

namespace corvalis {

namespace {

// A valid CPF for a nine-digit base (check digits computed).
QString cpf(quint32 base)
{
    // The base is cut to nine digits and zero-padded. Each round weights the digits from size+1
    // down to 2, and sum × 10 mod 11 gives the check digit, with 10 becoming 0. For 123456789:
    // 2100 mod 11 = 10, so 0; then 2550 mod 11 = 9, giving 123.456.789-09.
    QString digits = QString::number(base % 1000000000u).rightJustified(9, u'0');
    for (int round = 0; round < 2; ++round) {
        int sum = 0;
        const int weight = digits.size() + 1;
        for (int i = 0; i < digits.size(); ++i)
            sum += digits.at(i).digitValue() * (weight - i);
        const int rest = (sum * 10) % 11;
        digits += QString::number(rest == 10 ? 0 : rest);
    }
    return digits.left(3) + u'.' + digits.mid(3, 3) + u'.' + digits.mid(6, 3) + u'-' + digits.right(2);
}

// Eight digits: 9 or 3 first, then 100–998 and 1000–9998, since bounded excludes its upper limit.
// A landline 3 456 7890 prints as (41)3456-7890; a mobile splits after the fifth digit.
QString phone(QRandomGenerator &random, bool mobile)
{
    const int first = mobile ? 9 : 3;
    const QString number = QString::number(first) + QString::number(random.bounded(100, 999))
        + QString::number(random.bounded(1000, 9999));
    return mobile ? QStringLiteral("(41)%1-%2").arg(number.left(5), number.mid(5))
                  : QStringLiteral("(41)%1-%2").arg(number.left(4), number.mid(4));
}

} // namespace

DemoHospital::DemoHospital(Connection &connection)
    : m_connection(connection)
{ }

// Reads the next value of the named sequence through the single-row system table, so a code is
// known before the row that uses it is inserted.
int DemoHospital::next(const char *generator)
{
    return m_connection
        .scalar(QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE").arg(QString::fromLatin1(generator)))
        .toInt();
}

// SQL literals here hold accented text, so they are read as UTF-8.
void DemoHospital::exec(const char *sql, const QVariantList &values)
{
    m_connection.execute(QString::fromUtf8(sql), values);
}

void DemoHospital::fill()
{
    // All inserts commit together; an exception before commit leaves none of them.
    Transaction transaction(m_connection);
    company();
    places();
    clinicalRegisters();
    wards();
    physicians();
    insurers();
    patients();
    transaction.commit();
}

void DemoHospital::company()
{
    // Updates company 1 in place, so that row must already exist.
    exec("UPDATE EMPRESA SET NM_EMPRESA = ?, NM_FANTASIA = ?, NM_ENDERECO = ?, NM_BAIRRO = ?, "
         "NM_CIDADE = ?, UF = ?, CEP = ?, TELEFONE = ?, CNPJ = ?, CNES = ?, CABECALHO1 = ?, "
         "CABECALHO2 = ?, CABECALHO3 = ?, CD_INSTALACAO = ? WHERE CODIGO = 1",
         {QStringLiteral("ASSOCIAÇÃO BENEFICENTE HOSPITAL SÃO LUCAS"), QStringLiteral("Hospital São Lucas"),
          QStringLiteral("Rua Marechal Floriano Peixoto, 1.520"), QStringLiteral("Rebouças"),
          QStringLiteral("Curitiba"), QStringLiteral("PR"), QStringLiteral("80230-110"),
          QStringLiteral("(41)3322-4455"), QStringLiteral("76.543.210/0001-95"), QStringLiteral("2384299"),
          QStringLiteral("ASSOCIAÇÃO BENEFICENTE HOSPITAL SÃO LUCAS"),
          QStringLiteral("Rua Marechal Floriano Peixoto, 1.520 - Rebouças - Curitiba/PR"),
          QStringLiteral("CNPJ 76.543.210/0001-95 - CNES 2384299 - Fone (41)3322-4455"), 1});
    // Only the row for user 0 and company 1 is changed, and only if it exists.
    exec("UPDATE CONFIG_SISTEMA SET VALOR = ? WHERE TABELA = 'EMPRESA' AND CAMPO = ? AND CODIGO = '1' "
         "AND CD_USUARIO = 0",
         {QStringLiteral("24"), QStringLiteral("FL_NR_LEITOS_CONTRATADOS_SUS")});
}

void DemoHospital::places()
{
    const struct
    {
        const char *uf;
        const char *name;
    } states[] = {
        {"PR", "Paraná"},    {"SC", "Santa Catarina"}, {"RS", "Rio Grande do Sul"},
        {"SP", "São Paulo"}, {"RJ", "Rio de Janeiro"}, {"MG", "Minas Gerais"},
    };
    // UPDATE OR INSERT matching UF keeps states already present, so the step can be repeated.
    for (const auto &s : states)
        exec("UPDATE OR INSERT INTO CEP_UF (UF, DESCRICAO) VALUES (?, ?) MATCHING (UF)",
             {QString::fromUtf8(s.uf), QString::fromUtf8(s.name)});

    const struct
    {
        const char *name;
        const char *uf;
        const char *ibge;
    } cities[] = {
        {"Curitiba", "PR", "4106902"},     {"São José dos Pinhais", "PR", "4125506"},
        {"Colombo", "PR", "4105805"},      {"Araucária", "PR", "4101804"},
        {"Pinhais", "PR", "4119152"},      {"Campo Largo", "PR", "4104204"},
        {"Ponta Grossa", "PR", "4119905"}, {"Londrina", "PR", "4113700"},
        {"Joinville", "SC", "4209102"},    {"Florianópolis", "SC", "4205407"},
        {"São Paulo", "SP", "3550308"},    {"Porto Alegre", "RS", "4314902"},
    };
    // City codes come from the sequence. patients() writes codes 1 and 3 to 12 as if these cities
    // were numbered from 1, and DemoHistory uses the lowest code as its city.
    for (const auto &c : cities)
        exec("INSERT INTO CEP (COD, CIDADE, UF, CODMUNICIPIO) VALUES (NEXT VALUE FOR GEN_CEP_ID, ?, ?, ?)",
             {QString::fromUtf8(c.name), QString::fromUtf8(c.uf), QString::fromUtf8(c.ibge)});

    for (const char *name : {"Rua", "Avenida", "Travessa", "Alameda", "Rodovia", "Praça"})
        exec("INSERT INTO TIPO_LOGRADOURO (CD_TP_LOGRADOURO, NM_TP_LOGRADOURO) "
             "VALUES (NEXT VALUE FOR GEN_TIPO_LOGRADOURO_ID, ?)",
             {QString::fromUtf8(name)});
    // Races get explicit codes 1 to 5, which patients() draws directly.
    int code = 0;
    for (const char *name : {"Branca", "Preta", "Parda", "Amarela", "Indígena"})
        exec("INSERT INTO RACA (CD_RACA, NM_RACA) VALUES (?, ?)", {++code, QString::fromUtf8(name)});
    // The sequence is set by hand to follow the five codes written explicitly above.
    m_connection.executeDefinition(QStringLiteral("ALTER SEQUENCE GEN_RACA_ID RESTART WITH 5"));
    // Twelve professions, matching the 1 to 12 that patients() draws.
    for (const char *name :
         {"Professor(a)", "Motorista", "Agricultor(a)", "Comerciante", "Do lar", "Estudante", "Aposentado(a)",
          "Pedreiro", "Técnico(a) de enfermagem", "Costureira", "Operário(a)", "Auxiliar administrativo"})
        exec("INSERT INTO PROFISSOES (CD_PROFISSAO, NM_PROFISSAO) VALUES (NEXT VALUE FOR GEN_PROFISSOES_ID, ?)",
             {QString::fromUtf8(name)});
}

void DemoHospital::clinicalRegisters()
{
    const struct
    {
        const char *name;
        bool active;
    } specialties[] = {
        {"Clínica Médica", true}, {"Clínica Cirúrgica", true},         {"Pediatria", true},
        {"Obstetrícia", true},    {"Ortopedia e Traumatologia", true}, {"Cardiologia", true},
        {"Psiquiatria", true},    {"Terapia Intensiva Adulto", true},  {"Neonatologia", true},
        {"Geriatria", false},
    };
    // The ninth specialty is the last active one, and wards() codes them 1 to 9 by this order.
    for (const auto &s : specialties)
        exec("INSERT INTO GLO_ESPECIALIDADES (CD_ESPECIALIDADE, NM_ESPECIALIDADE, FL_ATIVO) "
             "VALUES (NEXT VALUE FOR GEN_GLO_ESPECIALIDADES_ID, ?, ?)",
             {QString::fromUtf8(s.name), s.active ? QStringLiteral("T") : QStringLiteral("F")});

    const struct
    {
        const char *name;
        bool active;
    } admissionTypes[] = {
        {"Eletiva", true}, {"Urgência", true}, {"Emergência", true}, {"Acidente de trabalho", true},
        {"Parto", true},   {"Outros", false},
    };
    for (const auto &t : admissionTypes)
        exec("INSERT INTO INT_TIPO_INTERNAMENTO (CD_TIPO_INTERNAMENTO, NM_TIPO_INTERNAMENTO, FL_ATIVO) "
             "VALUES (NEXT VALUE FOR GEN_INT_TIPO_INTERNAMENTO_ID, ?, ?)",
             {QString::fromUtf8(t.name), t.active ? QStringLiteral("T") : QStringLiteral("F")});

    const struct
    {
        int code;
        const char *name;
    } dischargeTypes[] = {
        {11, "ALTA CURADO"},     {14, "ALTA A PEDIDO"},           {15, "ALTA COM PREVISÃO DE RETORNO"},
        {16, "ALTA POR EVASÃO"}, {18, "ALTA POR OUTROS MOTIVOS"},
    };
    // Codes are explicit; DemoHistory discharges with 11, 14 and 18 among others.
    for (const auto &d : dischargeTypes)
        exec("INSERT INTO INT_TIPO_ALTA (CD_TIPO_ALTA, NM_TIPO_ALTA) VALUES (?, ?)",
             {d.code, QString::fromUtf8(d.name)});

    // Room types, coded 1 to 5 in wards() by this order.
    for (const char *name : {"Enfermaria", "Semiprivativo", "Apartamento", "UTI", "Berçário"})
        exec("INSERT INTO INT_TIPO_QUARTO (CD_TIPO_QUARTO, NM_TIPO_QUARTO) "
             "VALUES (NEXT VALUE FOR GEN_INT_TIPO_QUARTO_ID, ?)",
             {QString::fromUtf8(name)});

    const struct
    {
        const char *name;
        double value;
    } items[] = {
        {"Televisão", 0},      {"Frigobar", 0}, {"Ar-condicionado", 0}, {"Poltrona de acompanhante", 0},
        {"Berço aquecido", 0},
    };
    for (const auto &i : items)
        exec("INSERT INTO INT_ITEM_QUARTO (CD_ITEM_QUARTO, NM_ITEM_QUARTO, VL_ITEM_QUARTO) "
             "VALUES (NEXT VALUE FOR GEN_INT_ITEM_QUARTO_ID, ?, ?)",
             {QString::fromUtf8(i.name), i.value});
}

void DemoHospital::wards()
{
    // Specialty and room-type codes follow the order of clinicalRegisters().
    enum {
        // Specialty codes as positions in clinicalRegisters(); Geriatria (10) is left out because
        // it is inactive.
        ClinicaMedica = 1,
        Cirurgica,
        Pediatria,
        Obstetricia,
        Ortopedia,
        Cardiologia,
        Psiquiatria,
        UtiAdulto,
        Neonatologia
    };
    enum { Enfermaria = 1, Semiprivativo, Apartamento, Uti, Bercario };
    const struct
    {
        const char *name;
        bool inpatient;
    } sectors[] = {
        {"Posto 1 - Clínica Médica", true},
        {"Posto 2 - Clínica Cirúrgica", true},
        {"Pediatria", true},
        {"Maternidade", true},
        {"UTI Adulto", true},
        {"Pronto Atendimento", false},
        {"Centro Cirúrgico", false},
    };
    // Sectors are coded 1 to 7 by this order; rooms use 1 to 5, the inpatient ones, which
    // DemoHistory reads as beds.
    for (const auto &s : sectors)
        exec("INSERT INTO SETORES (CODIGO, SETOR, INTERNAMENTO) VALUES (NEXT VALUE FOR GEN_SETORES_ID, ?, ?)",
             {QString::fromUtf8(s.name), s.inpatient ? QStringLiteral("T") : QStringLiteral("F")});

    const struct
    {
        int number;
        int sector;
        int type;
        int specialty;
        int beds;
        const char *bedType;
    } rooms[] = {
        {101, 1, Enfermaria, ClinicaMedica, 4, "Adulto"},
        {102, 1, Enfermaria, ClinicaMedica, 4, "Adulto"},
        {103, 1, Semiprivativo, ClinicaMedica, 2, "Adulto"},
        {104, 1, Apartamento, Cardiologia, 1, "Adulto"},
        {105, 1, Apartamento, Cardiologia, 1, "Adulto"},
        {106, 1, Enfermaria, Psiquiatria, 2, "Adulto"},
        {201, 2, Enfermaria, Cirurgica, 4, "Adulto"},
        {202, 2, Enfermaria, Ortopedia, 4, "Adulto"},
        {203, 2, Semiprivativo, Cirurgica, 2, "Adulto"},
        {204, 2, Apartamento, Cirurgica, 1, "Adulto"},
        {301, 3, Enfermaria, Pediatria, 4, "Infantil"},
        {302, 3, Enfermaria, Pediatria, 3, "Infantil"},
        {303, 3, Apartamento, Pediatria, 1, "Infantil"},
        {401, 4, Enfermaria, Obstetricia, 4, "Adulto"},
        {402, 4, Semiprivativo, Obstetricia, 2, "Adulto"},
        {403, 4, Bercario, Neonatologia, 6, "Berço"},
        {501, 5, Uti, UtiAdulto, 8, "UTI"},
    };
    // Rooms use their number as code, and beds are numbered 1 up within each room.
    for (const auto &r : rooms) {
        exec("INSERT INTO INT_QUARTO (CD_QUARTO, NM_QUARTO, CD_SETOR, CD_TIPO_QUARTO, CD_ESPECIALIDADE) "
             "VALUES (?, ?, ?, ?, ?)",
             {r.number, QStringLiteral("Quarto %1").arg(r.number), r.sector, r.type, r.specialty});
        for (int bed = 1; bed <= r.beds; ++bed) {
            // Beds are lettered from A, so 4 beds give Leito A to Leito D; a one-bed room gets a
            // single name.
            const QString name
                = r.beds == 1 ? QStringLiteral("Leito único") : QStringLiteral("Leito %1").arg(QChar(u'A' + bed - 1));
            // One ward bed is out of service for repairs.
            const bool active = !(r.number == 102 && bed == 4);
            // Room 102's fourth bed is inactive, so DemoHistory never places anyone in it.
            exec("INSERT INTO INT_LEITO (CD_QUARTO, CD_LEITO, NM_LEITO, TP_LEITO, FL_ATIVO) VALUES (?, ?, ?, ?, ?)",
                 {r.number, bed, name, QString::fromUtf8(r.bedType),
                  active ? QStringLiteral("T") : QStringLiteral("F")});
        }
    }
    // Moves the room sequence past the explicit numbers up to 501, so rooms added later through
    // the sequence do not collide.
    m_connection.executeDefinition(QStringLiteral("ALTER SEQUENCE GEN_INT_QUARTO_ID RESTART WITH 600"));
}

void DemoHospital::physicians()
{
    const struct
    {
        const char *name;
        const char *crm;
        bool internal;
        bool active;
    } doctors[] = {
        {"Dr. Antônio Carlos Bittencourt", "12345", true, true}, {"Dra. Márcia Helena Kowalski", "23456", true, true},
        {"Dr. João Batista Ribeiro", "34567", true, true},       {"Dra. Fernanda D'Ávila Moreira", "45678", true, true},
        {"Dr. Luiz Gustavo Schneider", "56789", true, true},     {"Dra. Ângela Maria Nogueira", "61234", true, true},
        {"Dr. Sérgio Tadashi Nakamura", "72345", true, true},    {"Dra. Patrícia Conceição Lima", "83456", true, true},
        {"Dr. Rogério Wisniewski", "94567", true, true},         {"Dr. Henrique Assunção Prado", "10567", false, true},
        {"Dra. Lúcia Bernardes Fagundes", "11678", false, true}, {"Dr. Otávio Guimarães Filho", "12789", true, false},
    };
    // Each physician adds 7919 to the base before use, which gives twelve distinct CPFs.
    quint32 base = 183456201;
    for (const auto &d : doctors) {
        base += 7919;
        // Only internal and active physicians, nine of them, are drawn by DemoHistory.
        exec("INSERT INTO MEDICOS (COD, MEDICO, CRM, CPF, INTERNO, FL_ATIVO, UF_CONSELHO, SIGLA_CONSELHO) "
             "VALUES (NEXT VALUE FOR GEN_MEDICOS_ID, ?, ?, ?, ?, ?, 'PR', 'CRM')",
             {QString::fromUtf8(d.name), QString::fromUtf8(d.crm), cpf(base),
              d.internal ? QStringLiteral("T") : QStringLiteral("F"),
              d.active ? QStringLiteral("T") : QStringLiteral("F")});
    }
}

void DemoHospital::insurers()
{
    const struct
    {
        const char *name;
        bool card;
        bool guide;
        bool active;
    } insurers[] = {
        {"UNIMED CURITIBA", true, true, true},    {"BRADESCO SAÚDE", true, false, true},
        {"PARTICULAR", false, false, true},       {"ASSOCIAÇÃO DOS SERVIDORES - ASSEMP", true, true, true},
        {"SUL AMÉRICA SAÚDE", true, true, false},
    };
    // All insurers are type '2', so DemoHistory treats the active ones as private.
    for (const auto &i : insurers) {
        exec("INSERT INTO CONVENIOS (COD, CONVENIO, TP_CONVENIO, ATIVO, FL_EXIGE_CARTAO, FL_EXIGE_GUIA) "
             "VALUES (NEXT VALUE FOR GEN_CONVENIOS_ID, ?, '2', ?, ?, ?)",
             {QString::fromUtf8(i.name), i.active ? QStringLiteral("T") : QStringLiteral("F"),
              i.card ? QStringLiteral("T") : QStringLiteral("F"), i.guide ? QStringLiteral("T") : QStringLiteral("F")});
    }
    const struct
    {
        const char *name;
        double value;
        int insurer;
    } fees[] = {
        {"Taxa de sala de observação", 85.00, 2},
        {"Diária de acompanhante", 60.00, 2},
        {"Taxa de administração de medicamentos", 12.50, 3},
        {"Diária de acompanhante", 55.00, 3},
        {"Taxa de sala de observação", 95.00, 4},
    };
    // The fees refer to insurers 2 to 4 by code, assuming the sequence numbered the insurers from
    // 1.
    for (const auto &f : fees)
        exec("INSERT INTO INT_TAXAS_INTERNAMENTO (CD_TAXA, NM_TAXA, VL_TAXA, CD_CONVENIO) "
             "VALUES (NEXT VALUE FOR GEN_INT_TAXAS_INTERNAMENTO_ID, ?, ?, ?)",
             {QString::fromUtf8(f.name), f.value, f.insurer});
}

void DemoHospital::patients()
{
    const char *women[]
        = {"Maria Aparecida", "Ana Cláudia", "Conceição", "Luíza",    "Fátima",  "Tereza Cristina", "Juliana", "Simone",
           "Joana D'Arc",     "Márcia",      "Beatriz",   "Gabriela", "Cecília", "Rosângela",       "Letícia"};
    const char *men[] = {"João",        "José Antônio",    "Luís Fernando", "Sebastião",    "Francisco",
                         "Paulo César", "Marcos Vinícius", "André",         "Raimundo",     "Vitor Hugo",
                         "Lucas",       "Gonçalo",         "Estêvão",       "Mário Sérgio", "Caio"};
    const char *surnames[] = {"da Silva",  "dos Santos", "Pereira", "Gonçalves",  "Araújo",  "Kowalczyk", "D'Ávila",
                              "Conceição", "Lopes",      "Müller",  "Nascimento", "Ribeiro", "Fagundes",  "Assunção",
                              "Sant'Anna", "Wiśniewski", "Brandão", "Mendonça",   "Falcão",  "Guimarães"};
    const char *streets[]
        = {"Mateus Leme", "XV de Novembro",    "Sete de Setembro", "Presidente Faria", "João Gualberto",
           "Iguaçu",      "Brigadeiro Franco", "das Araucárias",   "São José",         "Visconde de Guarapuava"};
    const char *districts[] = {"Centro",           "Água Verde", "Boqueirão", "Portão",     "Cajuru",
                               "Santa Felicidade", "Bacacheri",  "Xaxim",     "Pilarzinho", "Cabral"};

    // A fixed seed keeps names and codes the same on every run. The values are drawn in the order
    // the braced lists are evaluated, left to right, so reordering or adding a draw changes every
    // later patient.
    QRandomGenerator random(20260415);
    MedicalRecordNumbers numbers(m_connection);
    // The 60 patients are half women, alternating by index; the last one is inactive.
    const int count = 60;
    for (int i = 0; i < count; ++i) {
        const bool female = i % 2 == 0;
        const QString first = QString::fromUtf8(female ? women[random.bounded(15)] : men[random.bounded(15)]);
        const QString name = first + u' ' + QString::fromUtf8(surnames[random.bounded(20)]) + u' '
            + QString::fromUtf8(surnames[random.bounded(20)]);
        // Ages from newborns to the very old, most of them adults.
        const int ageYears = i < 6 ? random.bounded(0, 12) : (i < 50 ? random.bounded(18, 80) : random.bounded(80, 97));
        // Ages are 0–11 for the first 6, 18–79 up to index 49 and 80–96 after that. Birthdays
        // count back from today, so dates shift between runs.
        const QDate birth = QDate::currentDate().addYears(-ageYears).addDays(-random.bounded(0, 365));
        const QString mother
            = QString::fromUtf8(women[random.bounded(15)]) + u' ' + QString::fromUtf8(surnames[random.bounded(20)]);
        const QString father
            = QString::fromUtf8(men[random.bounded(15)]) + u' ' + QString::fromUtf8(surnames[random.bounded(20)]);
        // Two thirds already have a medical-record number from earlier visits.
        const QString record = i % 3 == 2 ? QString() : numbers.GeraProxProntuario();
        // Most patients live in city 1; every seventh index gets a city code from 3 to 12.
        const int city = 1 + (i % 7 == 0 ? random.bounded(2, 12) : 0);
        // The code is fetched first because the convenant rows below need it.
        const int code = next("GEN_CLIENTES_ID");
        // Minors have their mother as guardian and are single; the record column is null for one
        // patient in three.
        exec("INSERT INTO CLIENTES (REGISTRO, NOME, NASCIMENTO, SEXO, MAE, PAI, RESPONSAVEL, ENDERECO, "
             "NUMERO, BAIRRO, CEP, CODCIDADE, CD_TP_LOGRADOURO, TELEFONE, TELEFONE2, CGC, CPF_CLI, "
             "CD_PROFISSAO, CD_RACA, ESTADO_CIVIL, PRONTUARIO, FL_ATIVO) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {code,
              name.toUpper(),
              birth,
              female ? QStringLiteral("FEMININO") : QStringLiteral("MASCULINO"),
              mother.toUpper(),
              father.toUpper(),
              ageYears < 18 ? mother.toUpper() : QVariant(),
              QString::fromUtf8(streets[random.bounded(10)]),
              QString::number(random.bounded(10, 3999)),
              QString::fromUtf8(districts[random.bounded(10)]),
              QStringLiteral("8%1-%2").arg(random.bounded(1000, 9999)).arg(random.bounded(100, 999)),
              city,
              1 + random.bounded(3),
              phone(random, true),
              i % 4 == 0 ? phone(random, false) : QString(),
              QStringLiteral("%1").arg(random.bounded(1000000, 99999999)),
              cpf(random.generate()),
              1 + random.bounded(12),
              1 + random.bounded(5),
              ageYears < 18 ? QStringLiteral("SOLTEIRO(A)") : QStringLiteral("CASADO(A)"),
              record.isEmpty() ? QVariant() : QVariant(record),
              i == count - 1 ? QStringLiteral("F") : QStringLiteral("T")});
        // Everyone has a SUS card; some have a private plan too.
        exec("INSERT INTO INT_CONVENIOS_CLIENTE (CD_CLIENTE, CD_CONVENIO, MATRICULA, NM_TITULAR) "
             "VALUES (?, 1, ?, 'O MESMO')",
             {code,
              QStringLiteral("7%1%2").arg(random.bounded(10000000, 99999999)).arg(random.bounded(100000, 999999))});
        // Every third patient also has plan 2 or 3, valid for 3 to 23 months from today.
        if (i % 3 == 0)
            exec("INSERT INTO INT_CONVENIOS_CLIENTE (CD_CLIENTE, CD_CONVENIO, MATRICULA, NM_TITULAR, DT_VALIDADE) "
                 "VALUES (?, ?, ?, 'O MESMO', ?)",
                 {code, 2 + random.bounded(2), QStringLiteral("0%1").arg(random.bounded(100000000, 999999999)),
                  QDate::currentDate().addMonths(random.bounded(3, 24))});
    }
}

} // namespace corvalis

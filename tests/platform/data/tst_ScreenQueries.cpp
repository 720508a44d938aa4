/*
 * Tests the helpers screens use to build and run queries, some as pure text checks and some
 * against a TestSession database. The checked behaviour covers bound IN conditions, adding a
 * column to a select list, CPF and CNPJ checks, classifying constraint errors, and running search
 * lists, lookups and patient searches. Each data-driven slot pairs a name_data table with the test
 * of the same name. Database tests seed rows through Fixtures or plain statements, then query and
 * compare codes or counts.
 */
#include "TestMain.h"
#include "TestSession.h"

#include "data/ConstraintViolation.h"
#include "data/DocumentNumbers.h"
#include "data/LookupQuery.h"
#include "data/PesquisaClientesQuery.h"
#include "data/SearchQuery.h"
#include "data/SelectText.h"
#include "data/SqlCondition.h"
#include "db/DatabaseError.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

class tst_ScreenQueries : public QObject
{
    Q_OBJECT
private slots:
    void selectionConditionBindsTheCodes_data();
    void selectionConditionBindsTheCodes();
    void selectionConditionRunsOnTheDatabase();
    void columnAddedToTheSelectList_data();
    void columnAddedToTheSelectList();
    void documentNumbers_data();
    void documentNumbers();
    void constraintsInPlainWords_data();
    void constraintsInPlainWords();
    void searchListNarrowsByTypedText();
    void searchListOfProcedureRows();
    void lookupFindsNameAndActiveRule();
    void patientSearchFilters();
};

// Columns: the qualifier put before the column, the chosen codes, and the SQL text expected back.
void tst_ScreenQueries::selectionConditionBindsTheCodes_data()
{
    QTest::addColumn<QString>("qualifier");
    QTest::addColumn<QVariantList>("codes");
    QTest::addColumn<QString>("sql");
    // One placeholder per code; the column name passed in lower case comes back upper case.
    QTest::newRow("three codes") << "PP" << QVariantList {3, 5, 8} << "PP.CD_MEDICO IN (?, ?, ?)";
    QTest::newRow("no qualifier") << "" << QVariantList {1} << "CD_MEDICO IN (?)";
    // A code containing an apostrophe still yields a plain placeholder, because the value is
    // bound.
    QTest::newRow("text codes") << "PP" << QVariantList {QStringLiteral("A01"), QStringLiteral("B'02")}
                                << "PP.CD_MEDICO IN (?, ?)";
    // An empty choice gives a condition that matches no row instead of an empty IN list.
    QTest::newRow("none chosen") << "PP" << QVariantList {} << "1 = 0";
}

void tst_ScreenQueries::selectionConditionBindsTheCodes()
{
    QFETCH(QString, qualifier);
    QFETCH(QVariantList, codes);
    QFETCH(QString, sql);
    const SqlCondition c = SqlCondition::in(qualifier, QStringLiteral("cd_medico"), codes);
    QCOMPARE(c.sql, sql);
    QCOMPARE(c.values, codes); // the codes travel as values, never inside the text
    // A qualifier that is not a plain name raises DatabaseError instead of being placed in the
    // text.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, SqlCondition::in(QStringLiteral("PP; DROP"), QStringLiteral("X"), codes));
}

void tst_ScreenQueries::selectionConditionRunsOnTheDatabase()
{
    TestSession s;
    Fixtures f = s.fixtures();
    QVariantList chosen;
    // The contains check below expects the 1200 filler codes to be split into several IN lists
    // joined by OR.
    for (int i = 0; i < 1200; ++i) // more codes than one IN list takes
        chosen << i + 1000;
    const int a = f.physician(QStringLiteral("A"));
    f.physician(QStringLiteral("B"));
    const int c = f.physician(QStringLiteral("C"));
    // Only A and C are chosen among real physicians, so the query must return exactly those two; B
    // is left out and the filler codes select nothing.
    chosen << a << c;
    const SqlCondition condition = SqlCondition::in(QStringLiteral("M"), QStringLiteral("COD"), chosen);
    QVERIFY(condition.sql.contains(u" OR "));
    const RowSet rows = s.connection().select(QStringLiteral("SELECT M.MEDICO FROM MEDICOS M WHERE ") + condition.sql
                                                  + QStringLiteral(" ORDER BY 1"),
                                              condition.values);
    QCOMPARE(rows.size(), 2);
    // ORDER BY 1 sorts by name, so C is the second row.
    QCOMPARE(rows.value(1, 0).toString(), QStringLiteral("C"));
}

void tst_ScreenQueries::columnAddedToTheSelectList_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // The new column goes just before the FROM that ends the select list, renamed, with its name
    // upper-cased.
    QTest::newRow("plain") << "SELECT COD, MEDICO, CRM FROM MEDICOS"
                           << "SELECT COD, MEDICO, CRM, FL_ATIVO AS QX_ATIVO FROM MEDICOS";
    // The FROM inside the parenthesised subselect is skipped, and the outer from is found even in
    // lower case.
    QTest::newRow("subselect first")
        << "SELECT (SELECT MAX(X) FROM T) AS M, NOME from CLIENTES WHERE REGISTRO = :R"
        << "SELECT (SELECT MAX(X) FROM T) AS M, NOME, FL_ATIVO AS QX_ATIVO from CLIENTES WHERE REGISTRO = :R";
    // A FROM inside a string literal is not the keyword.
    QTest::newRow("quoted from") << "SELECT 'FROM' AS F FROM T"
                                 << "SELECT 'FROM' AS F, FL_ATIVO AS QX_ATIVO FROM T";
    // FROM as part of a longer identifier is not the keyword.
    QTest::newRow("word containing from") << "SELECT FROMAGE FROM T"
                                          << "SELECT FROMAGE, FL_ATIVO AS QX_ATIVO FROM T";
}

void tst_ScreenQueries::columnAddedToTheSelectList()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(SelectText::withColumn(sql, QStringLiteral("fl_ativo"), QStringLiteral("QX_ATIVO")), expected);
}

void tst_ScreenQueries::documentNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cpf");
    QTest::addColumn<bool>("cnpj");
    QTest::newRow("valid CPF") << "529.982.247-25" << true << false;
    QTest::newRow("CPF digits") << "52998224725" << true << false;
    QTest::newRow("wrong check digit") << "529.982.247-24" << false << false;
    // 111.111.111-11 passes the check-digit arithmetic (nine ones weighted 10 down to 2 sum to 54,
    // and 540 mod 11 = 1), yet it is rejected because all its digits are equal.
    QTest::newRow("all equal") << "111.111.111-11" << false << false;
    QTest::newRow("short") << "5299822472" << false << false;
    QTest::newRow("valid CNPJ") << "11.222.333/0001-81" << false << true;
    QTest::newRow("wrong CNPJ") << "11.222.333/0001-82" << false << false;
}

void tst_ScreenQueries::documentNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, cpf);
    QFETCH(bool, cnpj);
    QCOMPARE(DocumentNumbers::isCpfValid(text), cpf);
    QCOMPARE(DocumentNumbers::isCnpjValid(text), cnpj);
    // Every valid CPF in the table is the same number, so the masked form is fixed.
    if (cpf)
        QCOMPARE(DocumentNumbers::formatCpf(DocumentNumbers::digits(text)), QStringLiteral("529.982.247-25"));
}

void tst_ScreenQueries::constraintsInPlainWords_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("constraint");
    // Each statement breaks one rule against the rows the test seeds; the constraint name is empty
    // where only the kind is expected.
    QTest::newRow("primary key") << "INSERT INTO SETORES (CODIGO, SETOR) VALUES (1, 'B')"
                                 << int(ConstraintViolation::Kind::Duplicate) << "PK_SETORES";
    QTest::newRow("unique index") << "INSERT INTO USUARIO (COD, NOME) VALUES (99, ' Admin ')"
                                  << int(ConstraintViolation::Kind::Duplicate) << "UK_USUARIO_NOME";
    // Deleting sector 1 fails because room 10 refers to it.
    QTest::newRow("in use") << "DELETE FROM SETORES WHERE CODIGO = 1" << int(ConstraintViolation::Kind::InUse)
                            << "FK_QUARTO_SETOR";
    QTest::newRow("missing code") << "UPDATE INT_QUARTO SET CD_SETOR = 999 WHERE CD_QUARTO = 10"
                                  << int(ConstraintViolation::Kind::MissingReference) << "FK_QUARTO_SETOR";
    QTest::newRow("required") << "UPDATE SETORES SET SETOR = NULL WHERE CODIGO = 1"
                              << int(ConstraintViolation::Kind::NotNull) << "";
    QTest::newRow("too long") << "UPDATE SETORES SET SETOR = LPAD('', 61, 'x') WHERE CODIGO = 1"
                              << int(ConstraintViolation::Kind::TooLong) << "";
    QTest::newRow("check") << "UPDATE CONVENIOS SET TP_CONVENIO = '9' WHERE COD = 1"
                           << int(ConstraintViolation::Kind::Check) << "CK_CONVENIOS_TIPO";
}

void tst_ScreenQueries::constraintsInPlainWords()
{
    QFETCH(QString, statement);
    QFETCH(int, kind);
    QFETCH(QString, constraint);
    TestSession s;
    // Sector 1 and room 10 are the rows the table's statements collide with or refer to.
    s.connection().execute(QStringLiteral("INSERT INTO SETORES (CODIGO, SETOR) VALUES (1, 'A')"));
    s.fixtures().room(10, 1);
    try {
        s.connection().execute(statement);
        // Reaching this line means the statement succeeded, which fails the row.
        QFAIL("the statement was accepted");
    } catch (const DatabaseError &error) {
        // from reads the error and gives its kind, the constraint name and, for NotNull, the
        // column.
        const ConstraintViolation v = ConstraintViolation::from(error);
        QCOMPARE(int(v.kind), kind);
        QCOMPARE(v.constraint, constraint);
        if (v.kind == ConstraintViolation::Kind::NotNull)
            QCOMPARE(v.column, QStringLiteral("SETOR"));
    }
}

void tst_ScreenQueries::searchListNarrowsByTypedText()
{
    TestSession s;
    Fixtures f = s.fixtures();
    f.physician(QStringLiteral("Dra. Ana Lúcia"));
    f.physician(QStringLiteral("Dr. João D'Ávila"));
    // The third physician is created inactive, as the counts below show: two with the active rule,
    // and both Anas without it.
    f.physician(QStringLiteral("Dra. Ana Inativa"), true, false);
    SearchDefinition d;
    d.caption = QStringLiteral("Pesquisando tabela de \"MÉDICOS\"");
    d.sql = QStringLiteral("SELECT COD, MEDICO, CRM FROM MEDICOS"); // no active column: the search adds it
    d.columns = {{QStringLiteral("COD"), QStringLiteral("Código"), 100},
                 {QStringLiteral("MEDICO"), QStringLiteral("Médico"), 350}};
    d.returnField = QStringLiteral("COD");
    d.searchField = QStringLiteral("MEDICO");
    d.onlyActive = true;
    SearchQuery query(s.connection(), d);

    // An empty text lists every active row: two of the three.
    QCOMPARE(query.run({}).size(), 2);
    // Lower-case 'ana' finds 'Dra. Ana Lúcia', so the match ignores case; the inactive Ana is left
    // out.
    const RowSet ana = query.run(QStringLiteral("ana"));
    QCOMPARE(ana.size(), 1);
    QCOMPARE(ana.value(0, QStringLiteral("MEDICO")).toString(), QStringLiteral("Dra. Ana Lúcia"));
    // The apostrophe in the typed text is bound, so the search runs and finds D'Ávila.
    QCOMPARE(query.run(QStringLiteral("D'Ávila")).size(), 1);
    // A number column is searched as text.
    const QString crm = ana.value(0, QStringLiteral("CRM")).toString();
    // The second argument names the column to search in place of searchField.
    QCOMPARE(query.run(crm, QStringLiteral("CRM")).size(), 1);
    QCOMPARE(query.run(ana.value(0, QStringLiteral("COD")).toString(), QStringLiteral("COD")).size(), 1);

    d.onlyActive = false;
    d.maxRows = 2;
    // Without the active rule both Anas match, and maxRows 2 caps the list.
    QCOMPARE(SearchQuery(s.connection(), d).run(QStringLiteral("Ana")).size(), 2);
    QVariantList values;
    // statement returns the SQL it would run and fills values with its bindings; the typed text
    // appears only in values.
    QVERIFY(SearchQuery(s.connection(), d).statement(QStringLiteral("x"), {}, &values).startsWith(u"SELECT FIRST 2 "));
    QCOMPARE(values, QVariantList {QStringLiteral("x")});
}

void tst_ScreenQueries::searchListOfProcedureRows()
{
    TestSession s;
    const int room = s.fixtures().room(10, 0, 2);
    s.fixtures().admit(room, 1, QDateTime::currentDateTime().addDays(-1));
    SearchDefinition d;
    // The source is a selectable procedure whose parameter is bound from params; the admission
    // made yesterday must be listed for today.
    d.sql = QStringLiteral("SELECT * FROM PP_INT_GET_INTERNADOS_POR_DIA(?, 'T')");
    d.params = {QDateTime::currentDateTime()};
    d.columns = {{QStringLiteral("CD_INTERNAMENTO"), QStringLiteral("Internação"), 80}};
    d.returnField = QStringLiteral("CD_INTERNAMENTO");
    d.searchField = QStringLiteral("NM_PACIENTE");
    const RowSet rows = SearchQuery(s.connection(), d).run({});
    QCOMPARE(rows.size(), 1);
    // LEITO is not among the listed columns, yet the row carries it: bed 1, as given to admit.
    QCOMPARE(rows.value(0, QStringLiteral("LEITO")).toInt(), 1);
}

void tst_ScreenQueries::lookupFindsNameAndActiveRule()
{
    TestSession s;
    const int active = s.fixtures().sector(QStringLiteral("Posto 1"));
    const int inactive = s.fixtures().sector(QStringLiteral("Posto 2"), false);
    LookupDefinition d;
    // The code passed to find fills the :CD_SETOR parameter.
    d.sql = QStringLiteral("SELECT SETOR FROM SETORES WHERE CODIGO = :CD_SETOR");
    d.activeField = QStringLiteral("FL_ATIVO");

    LookupResult r = LookupQuery::find(s.connection(), d, active);
    QVERIFY(r.found && r.active);
    QCOMPARE(r.description, QStringLiteral("Posto 1"));
    r = LookupQuery::find(s.connection(), d, inactive);
    QVERIFY(r.found && !r.active);
    // 999 matches no sector, so found is false.
    r = LookupQuery::find(s.connection(), d, 999);
    QVERIFY(!r.found);
    // Code 0 is not found; isEmptyCode below treats "0" and an empty string as no code.
    QVERIFY(!LookupQuery::find(s.connection(), d, 0).found);
    QVERIFY(LookupQuery::isEmptyCode(QString(), false));
    QVERIFY(LookupQuery::isEmptyCode(QStringLiteral("0"), false));
    QVERIFY(!LookupQuery::isEmptyCode(QStringLiteral("PR"), true));

    d.sql = QStringLiteral("SELECT CIDADE, UF FROM CEP WHERE COD = ?");
    // With several name fields, description joins them with " - ", giving "Maringá - PR".
    d.nameFields = {QStringLiteral("CIDADE"), QStringLiteral("UF")};
    s.connection().execute(QStringLiteral("INSERT INTO CEP (COD, CIDADE, UF) VALUES (7, 'Maringá', 'PR')"));
    QCOMPARE(LookupQuery::find(s.connection(), d, 7).description, QStringLiteral("Maringá - PR"));
}

void tst_ScreenQueries::patientSearchFilters()
{
    TestSession s;
    Fixtures f = s.fixtures();
    const int ana = f.patient(QStringLiteral("ANA SOUZA"));
    const int antonio = f.patient(QStringLiteral("ANTONIO SOUZA"));
    const int beatriz = f.patient(QStringLiteral("BEATRIZ D'ÁVILA"));
    // Ana and Beatriz are female and share the valid CPF; Antonio is male; Beatriz is then made
    // inactive.
    s.connection().execute(QStringLiteral("UPDATE CLIENTES SET SEXO = 'FEMININO', CPF_CLI = '529.982.247-25' "
                                          "WHERE REGISTRO IN (?, ?)"),
                           {ana, beatriz});
    s.connection().execute(QStringLiteral("UPDATE CLIENTES SET SEXO = 'MASCULINO' WHERE REGISTRO = ?"), {antonio});
    s.connection().execute(QStringLiteral("UPDATE CLIENTES SET FL_ATIVO = 'F' WHERE REGISTRO = ?"), {beatriz});
    const int room = f.room(10, 0, 2);
    const QDateTime now = QDateTime::currentDateTime();
    // Ana is still admitted; Antonio was admitted four days ago and discharged yesterday.
    const int inHospital = f.admit(room, 1, now.addDays(-2), ana);
    const int discharged = f.admit(room, 2, now.addDays(-4), antonio);
    f.discharge(discharged, now.addDays(-1));

    // Runs one patient search and collects one integer column from each row, REGISTRO by default,
    // in the order the rows come back.
    auto codes = [&](PesquisaClientesQuery::Opcoes o, TCampoPesquisaCliente campo, const QString &text,
                     const char *column = "REGISTRO") {
        QList<int> out;
        const RowSet rows = PesquisaClientesQuery(o).run(s.connection(), campo, text);
        for (qsizetype i = 0; i < rows.size(); ++i)
            out << rows.value(i, QString::fromLatin1(column)).toInt();
        return out;
    };
    using Campo = TCampoPesquisaCliente;
    // Default options, which the results show list only active patients, with no sex or admission
    // filter.
    PesquisaClientesQuery::Opcoes todos;
    QCOMPARE(codes(todos, Campo::Nome, QStringLiteral("an")), QList<int>({ana, antonio}));
    QCOMPARE(codes(todos, Campo::Codigo, QString::number(antonio)), QList<int>({antonio}));
    QCOMPARE(codes(todos, Campo::Codigo, QStringLiteral("abc")), QList<int>());
    QCOMPARE(codes(todos, Campo::Cpf, QStringLiteral("52998224725")), QList<int>({ana})); // Beatriz is inactive
    // Each patient row also carries the admission code, in the same order as the patients.
    QCOMPARE(codes(todos, Campo::Nome, QStringLiteral("an"), "CD_INTERNAMENTO"), QList<int>({inHospital, discharged}));

    PesquisaClientesQuery::Opcoes mulheres;
    mulheres.sexo = TSexoPesquisa::Feminino;
    mulheres.status = TStatusClientePesquisa::Todos;
    QCOMPARE(codes(mulheres, Campo::Nome, {}), QList<int>({ana, beatriz}));
    PesquisaClientesQuery::Opcoes inativos;
    inativos.status = TStatusClientePesquisa::Inativos;
    QCOMPARE(codes(inativos, Campo::Nome, {}), QList<int>({beatriz}));

    PesquisaClientesQuery::Opcoes internados;
    internados.filtro = TFiltroPesquisaCliente::Internados;
    // Only current admissions: Antonio's has ended.
    QCOMPARE(codes(internados, Campo::Nome, {}, "CD_INTERNAMENTO"), QList<int>({inHospital}));
    PesquisaClientesQuery::Opcoes altas;
    altas.filtro = TFiltroPesquisaCliente::Altas;
    // A window of three days keeps Antonio's discharge of one day ago, and the row is flagged as
    // able to return.
    altas.diasAltas = 3;
    const RowSet recent = PesquisaClientesQuery(altas).run(s.connection(), Campo::Nome, {});
    QCOMPARE(recent.size(), 1);
    QCOMPARE(recent.value(0, QStringLiteral("CD_INTERNAMENTO")).toInt(), discharged);
    QCOMPARE(recent.value(0, QStringLiteral("PODE_RETORNAR")).toString(), QStringLiteral("Sim"));
    // With 0 days, yesterday's discharge falls outside the window and nothing is listed.
    altas.diasAltas = 0;
    QCOMPARE(PesquisaClientesQuery(altas).run(s.connection(), Campo::Nome, {}).size(), 0);
}

CORVALIS_TEST_GUILESS_MAIN(tst_ScreenQueries)
#include "tst_ScreenQueries.moc"

// The items of a room and the daily rates of room types: the checks of each
// step as tables of cases, one row per room and item (or type and insurer)
// whatever the clerk does, deletion of the row chosen, and the right to
// configure rooms asked on every write.

#include "Fixtures.h"
#include "RoomItems.h"
#include "RoomTypeRates.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "auth/AccessRights.h"
#include "auth/UserDirectory.h"
#include "db/Connection.h"
#include "services/OperacaoRecusada.h"

#include <QTest>

#include <limits>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Inserts the item straight into the table, with the active flag stored as 'T' or 'F'. The code is
// returned so a call can be used where the code is needed.
int addItem(Connection &c, int code, const QString &name, double value, bool active = true)
{
    c.execute(QStringLiteral("INSERT INTO INT_ITEM_QUARTO (CD_ITEM_QUARTO, NM_ITEM_QUARTO, VL_ITEM_QUARTO, FL_ATIVO) "
                             "VALUES (?, ?, ?, ?)"),
              {code, name, value, active ? QStringLiteral("T") : QStringLiteral("F")});
    return code;
}

// The code of the administrator account that TestDatabase provides. The tests use it as the user
// who holds the right to configure rooms.
int admin(Connection &c)
{
    return UserDirectory(c).find(TestDatabase::AdminName).code;
}

// Creates a second user, "recepcao". The tests show it lacks the room configuration right until
// grant() is called.
int clerk(Connection &c)
{
    return UserDirectory(c).createUser(QStringLiteral("recepcao"), QStringLiteral("senha-da-recepcao"), false);
}

// Gives the right by looking up its restriction code in PARAMETROS through the right's key. If no
// parameter has that key, the INSERT … SELECT inserts nothing.
void grant(Connection &c, int user)
{
    c.execute(QStringLiteral("INSERT INTO USUARIO_PERMISSAO (CD_USUARIO, CD_RESTRICAO, FL_STATUS) "
                             "SELECT ?, CD_RESTRICAO, 'T' FROM PARAMETROS WHERE NM_CHAVE = ?"),
              {user, AccessRights::key(AccessRights::Right::RoomConfiguration)});
}

} // namespace

class tst_RoomConfiguration : public QObject
{
    Q_OBJECT
private slots:
    void theChecksOfOk_data();
    void theChecksOfOk();
    void anItemIsKeptOncePerRoomWithItsTotal();
    void removingTakesOnlyTheChosenItem();
    void theRoomSearchListsRoomsWithBeds();
    void theRightIsAskedOnEveryWrite();
    void theChecksOfAdicionar_data();
    void theChecksOfAdicionar();
    void aRateIsKeptOncePerTypeAndInsurer();
    void removingARateTakesOnlyThatPair();
};

// Each row gives the refusal message and field that validate() must report. "No room nor item"
// expects the room's refusal, so the room is checked before the item, and the item before the
// quantity.
void tst_RoomConfiguration::theChecksOfOk_data()
{
    QTest::addColumn<int>("quarto");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("campo");
    QTest::newRow("all given") << 10 << 1 << 2 << QString() << int(Recusa::Campo::Nenhum);
    QTest::newRow("no room") << 0 << 1 << 2 << RoomItems::InformeQuarto << int(Recusa::Campo::Quarto);
    QTest::newRow("no room nor item") << 0 << 0 << 0 << RoomItems::InformeQuarto << int(Recusa::Campo::Quarto);
    QTest::newRow("no item") << 10 << 0 << 2 << RoomItems::InformeItem << int(Recusa::Campo::Item);
    // The quantity must be positive: 0 and -1 are both refused on the quantity field.
    QTest::newRow("quantity 0") << 10 << 1 << 0 << RoomItems::InformeQuantidade << int(Recusa::Campo::Quantidade);
    QTest::newRow("negative quantity") << 10 << 1 << -1 << RoomItems::InformeQuantidade
                                       << int(Recusa::Campo::Quantidade);
}

void tst_RoomConfiguration::theChecksOfOk()
{
    QFETCH(int, quarto);
    QFETCH(int, item);
    QFETCH(int, quantidade);
    QFETCH(QString, mensagem);
    QFETCH(int, campo);
    // validate() is static and runs without a database. An empty optional means every check
    // passed.
    const auto recusa = RoomItems::validate(quarto, item, quantidade);
    QCOMPARE(recusa ? recusa->mensagem : QString(), mensagem);
    QCOMPARE(recusa ? int(recusa->campo) : int(Recusa::Campo::Nenhum), campo);
}

void tst_RoomConfiguration::anItemIsKeptOncePerRoomWithItsTotal()
{
    TestDatabase db;
    Connection &c = db.connection();
    Fixtures f(c);
    f.room(10, 0, 1);
    addItem(c, 1, QStringLiteral("Televisor"), 12.5);
    addItem(c, 2, QStringLiteral("Poltrona"), 30);
    // The second save of item 1 must replace its quantity, not add a row, so the room lists 2
    // items. Item 1's total is 12.5 × 3 = 37.5, and item 2's is 30 × 1.
    RoomItems itens(c, admin(c));
    itens.save(10, 1, 2);
    itens.save(10, 2, 1);
    itens.save(10, 1, 3); // chosen again: its quantity changes
    QCOMPARE(itens.quantity(10, 1), std::optional<int>(3));
    // quantity() gives an empty optional for an item the room does not hold.
    QCOMPARE(itens.quantity(10, 3), std::optional<int>());
    const RowSet lista = itens.items(10);
    QCOMPARE(int(lista.size()), 2);
    QCOMPARE(lista.value(0, QStringLiteral("NM_ITEM_QUARTO")).toString(), QStringLiteral("Televisor"));
    QCOMPARE(lista.value(0, QStringLiteral("QUANTIDADE")).toInt(), 3);
    QCOMPARE(lista.value(0, QStringLiteral("VL_TOTAL")).toDouble(), 37.5);
    QCOMPARE(lista.value(1, QStringLiteral("VL_TOTAL")).toDouble(), 30.0);
    // Each write carries its log entry.
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM INT_CONFIG_QUARTO WHERE CD_LOG IS NULL")).toInt(), 0);
    // A quantity of 0 is refused and nothing changes.
    QVERIFY_THROWS_EXCEPTION(OperacaoRecusada, itens.save(10, 2, 0));
    // The refused save of quantity 0 must leave the stored quantity at 1.
    QCOMPARE(itens.quantity(10, 2), std::optional<int>(1));
}

void tst_RoomConfiguration::removingTakesOnlyTheChosenItem()
{
    TestDatabase db;
    Connection &c = db.connection();
    Fixtures f(c);
    f.room(10, 0, 1);
    f.room(20, 0, 1);
    addItem(c, 1, QStringLiteral("Televisor"), 10);
    addItem(c, 2, QStringLiteral("Poltrona"), 20);
    RoomItems itens(c, admin(c));
    itens.save(10, 1, 1);
    itens.save(10, 2, 1);
    itens.save(20, 1, 1);
    // remove() reports whether a row went away. A second removal of the same pair returns false,
    // and room 20's copy of item 1 survives.
    QVERIFY(itens.remove(10, 1));
    QVERIFY(!itens.remove(10, 1));
    QCOMPARE(int(itens.items(10).size()), 1);
    QCOMPARE(itens.quantity(20, 1), std::optional<int>(1));
}

void tst_RoomConfiguration::theRoomSearchListsRoomsWithBeds()
{
    TestDatabase db;
    Connection &c = db.connection();
    Fixtures f(c);
    f.room(10, 0, 2);
    f.room(20, 0, 0); // no bed yet
    // The lookup's own SQL is run directly. Room 20 has no bed, so only room 10 is listed, with
    // its bed count of 2.
    const RowSet r = c.select(RoomItems::roomLookup().search.sql);
    QCOMPARE(int(r.size()), 1);
    QCOMPARE(r.value(0, QStringLiteral("CD_QUARTO")).toInt(), 10);
    QCOMPARE(r.value(0, QStringLiteral("NR_LEITOS")).toInt(), 2);
}

void tst_RoomConfiguration::theRightIsAskedOnEveryWrite()
{
    TestDatabase db;
    Connection &c = db.connection();
    Fixtures f(c);
    f.room(10, 0, 1);
    addItem(c, 1, QStringLiteral("Televisor"), 10);
    const int recepcao = clerk(c);
    RoomItems semDireito(c, recepcao);
    // The right is checked again on every write, not fixed when the object is built. After grant()
    // the same object passes accessRefusal() and may remove.
    QCOMPARE(semDireito.accessRefusal()->mensagem, RoomItems::SemPermissao);
    QVERIFY_THROWS_EXCEPTION(OperacaoRecusada, semDireito.save(10, 1, 1));
    // A refused save writes nothing, and later a refused remove leaves the admin's row in place.
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM INT_CONFIG_QUARTO")).toInt(), 0);
    RoomItems(c, admin(c)).save(10, 1, 1);
    QVERIFY_THROWS_EXCEPTION(OperacaoRecusada, semDireito.remove(10, 1));
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM INT_CONFIG_QUARTO")).toInt(), 1);
    grant(c, recepcao);
    QVERIFY(!semDireito.accessRefusal());
    QVERIFY(semDireito.remove(10, 1));
}

// Rows for the rate checks: each refusal carries a message and a title. A value of 0 is accepted,
// while a negative value or NaN is refused.
void tst_RoomConfiguration::theChecksOfAdicionar_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("convenio");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("all given") << 1 << 1 << 150.0 << QString() << QString();
    QTest::newRow("value 0 accepted") << 1 << 1 << 0.0 << QString() << QString();
    QTest::newRow("no type") << 0 << 1 << 10.0
                             << QStringLiteral("É necessário informar um tipo de aposento, verifique!")
                             << QStringLiteral("Tipo de aposento!");
    QTest::newRow("no insurer") << 1 << 0 << 10.0 << QStringLiteral("É necessário informar um convênio, verifique!")
                                << QStringLiteral("Convênio!");
    QTest::newRow("negative value") << 1 << 1 << -0.01
                                    << QStringLiteral("O campo valor deve ser maior ou igual a zero(0), verifique!")
                                    << QStringLiteral("Valor!");
    // NaN must be refused like a negative value, with the same message and title.
    QTest::newRow("not a number") << 1 << 1 << std::numeric_limits<double>::quiet_NaN()
                                  << QStringLiteral("O campo valor deve ser maior ou igual a zero(0), verifique!")
                                  << QStringLiteral("Valor!");
}

void tst_RoomConfiguration::theChecksOfAdicionar()
{
    QFETCH(int, tipo);
    QFETCH(int, convenio);
    QFETCH(double, valor);
    QFETCH(QString, mensagem);
    QFETCH(QString, titulo);
    const auto recusa = RoomTypeRates::validate(tipo, convenio, valor);
    QCOMPARE(recusa ? recusa->mensagem : QString(), mensagem);
    QCOMPARE(recusa ? recusa->titulo : QString(), titulo);
}

void tst_RoomConfiguration::aRateIsKeptOncePerTypeAndInsurer()
{
    TestDatabase db;
    Connection &c = db.connection();
    Fixtures f(c);
    const int tipo = f.roomType(QStringLiteral("Apartamento"));
    const int unimed = f.insurer(QStringLiteral("Unimed"), false);
    RoomTypeRates valores(c, admin(c));
    // Saving the same type and insurer twice keeps one row, holding the later value. 180.456 is
    // stored as 180.46, at two decimals, and the registration date is today's.
    valores.save(tipo, unimed, 0);
    valores.save(tipo, unimed, 180.456);
    QCOMPARE(valores.value(tipo, unimed), std::optional<double>(180.46));
    const RowSet r = valores.rates(tipo);
    QCOMPARE(int(r.size()), 1);
    // The insurer column reads as "code - name", for example "7 - Unimed" when Unimed's code is 7.
    QCOMPARE(r.value(0, QStringLiteral("CONVENIO")).toString(), QStringLiteral("%1 - Unimed").arg(unimed));
    QCOMPARE(c.scalar(QStringLiteral("SELECT DT_CADASTRO FROM INT_TIPO_QUARTO_VALOR")).toDate(), QDate::currentDate());
    // The refused value -1 leaves the stored 180.46 as it was.
    QVERIFY_THROWS_EXCEPTION(OperacaoRecusada, valores.save(tipo, unimed, -1));
    QCOMPARE(valores.value(tipo, unimed), std::optional<double>(180.46));
}

void tst_RoomConfiguration::removingARateTakesOnlyThatPair()
{
    TestDatabase db;
    Connection &c = db.connection();
    Fixtures f(c);
    const int apto = f.roomType(QStringLiteral("Apartamento"));
    const int enfermaria = f.roomType(QStringLiteral("Enfermaria"));
    const int unimed = f.insurer(QStringLiteral("Unimed"), false);
    const int sus = f.insurer(QStringLiteral("SUS"), true);
    RoomTypeRates valores(c, admin(c));
    valores.save(apto, unimed, 200);
    valores.save(apto, sus, 50);
    valores.save(enfermaria, unimed, 100);
    // Only the pair (apartment, Unimed) goes: the apartment keeps its SUS rate and the ward keeps
    // its Unimed rate.
    QVERIFY(valores.remove(apto, unimed));
    QCOMPARE(int(valores.rates(apto).size()), 1);
    QCOMPARE(valores.value(enfermaria, unimed), std::optional<double>(100));
}

CORVALIS_TEST_GUILESS_MAIN(tst_RoomConfiguration)
#include "tst_RoomConfiguration.moc"

#pragma once

#include "services/Recusa.h"

#include <QGroupBox>
#include <QList>
#include <QScopedValueRollback>

#include <utility>

class QLineEdit;

namespace corvalis {

class Connection;
class TQXLockup;

// Where a patient discharged to another institution went: state, city of
// that state, institution and reason. The discharge screen and the
// corrections after discharge show the same group.
class TransferDestinationFields : public QGroupBox
{
public:
    TransferDestinationFields(Connection &connection, QWidget *parent);

    TQXLockup *state() const { return m_estado; }
    TQXLockup *city() const { return m_cidade; }
    QLineEdit *institution() const { return m_instituicao; }
    QLineEdit *reason() const { return m_motivo; }

    // The fields in tab order.
    QList<QWidget *> order() const;
    // The group's part of a screen's field map.
    QList<std::pair<Recusa::Campo, QWidget *>> fieldMap() const;

    void clear();
    // An admission's stored destination, shown without questions.
    void fill(const QString &uf, int cidade, const QString &instituicao, const QString &motivo);
    // Enabled only for a discharge to another institution.
    void setFieldsEnabled(bool habilitado);

    // The state typed, when it is active now; empty otherwise.
    QString isStateActive();
    // The city typed, when it is active now and belongs to the given state; 0 otherwise.
    int isCityActive(const QString &uf);

    // Held while the screen re-reads every lookup: the group asks and says nothing.
    [[nodiscard]] QScopedValueRollback<bool> quietly() { return QScopedValueRollback<bool>(m_quieto, true); }

private:
    void stateChanged();
    void cityFound();
    QString stateOfCity() const;

    TQXLockup *m_estado = nullptr;
    TQXLockup *m_cidade = nullptr;
    QLineEdit *m_instituicao = nullptr;
    QLineEdit *m_motivo = nullptr;
    bool m_quieto = false; // re-reading what is typed: no questions, no messages
};

} // namespace corvalis

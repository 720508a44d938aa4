#pragma once

#include <QGroupBox>
#include <QVariant>

#include <initializer_list>
#include <utility>

class QLineEdit;

namespace corvalis {

class Session;
class TQXLockup;
class AdmissionLookup;

// The top of the screens that move, correct or cancel an admission: the
// admission code ("Internação:") and the patient it belongs to (name, birth,
// sex, address, district, city), read from the admission's details row.
class AdmissionPatientPanel : public QGroupBox
{
    Q_OBJECT
public:
    // The owner is the screen: the patient search opens over it.
    AdmissionPatientPanel(Session &session, QWidget *owner);

    AdmissionLookup *admission() const { return m_internacao; }
    int code() const;
    // A column of the details row of the admission found (null when none).
    QVariant detail(const QString &column) const;

    // Shows the patient of the admission found.
    void display();
    // Clears the patient; the code stays.
    void clear();
    // Puts the admission's codes into lookups, each from its column of the
    // details row, and looks their names up without messages.
    void showCodes(std::initializer_list<std::pair<TQXLockup *, const char *>> campos) const;

private:
    AdmissionLookup *m_internacao = nullptr;
    QLineEdit *edtCliente = nullptr;
    QLineEdit *edtNascimento = nullptr;
    QLineEdit *edtSexo = nullptr;
    QLineEdit *edtEndereco = nullptr;
    QLineEdit *edtBairro = nullptr;
    QLineEdit *edtCidade = nullptr;
};

} // namespace corvalis

#pragma once

#include "ui/controls/TQXLockup.h"

namespace corvalis {

class Session;

// The admission-code field of the screens that move, correct or cancel an
// admission ("Internação:"): the code, the patient's name beside it, and F6
// or the button opening the patient search over the patients in hospital,
// which writes the chosen admission back here and looks it up. The record
// found is the admission's details row (PP_INT_GET_DETALHES_INTERNACAO),
// read through resultValue(). The field tells nothing itself: the screen
// answers encontrado and naoEncontrado with the operation's own messages.
class AdmissionLookup : public TQXLockup
{
    Q_OBJECT
public:
    AdmissionLookup(Session &session, QWidget *owner, QWidget *parent = nullptr);

private:
    void search();

    Session &m_session;
    QWidget *m_owner = nullptr;
};

} // namespace corvalis

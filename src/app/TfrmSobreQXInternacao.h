#pragma once

#include <QDialog>

namespace corvalis {

class Session;

// The about box: program, version, the libraries it runs on and the database.
class TfrmSobreQXInternacao : public QDialog
{
    Q_OBJECT
public:
    TfrmSobreQXInternacao(Session &session, QWidget *parent = nullptr);
};

} // namespace corvalis

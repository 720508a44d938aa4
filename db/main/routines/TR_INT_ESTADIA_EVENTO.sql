-- Beds change state when a patient enters or leaves one (admission, transfer, discharge, return, cancellation and their corrections).
-- The bed board of every workstation refreshes on TABELA_LEITOS.
CREATE OR ALTER TRIGGER TR_INT_ESTADIA_EVENTO FOR INT_INTERNAMENTOS_ESTADIA
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 100
AS
BEGIN
    POST_EVENT 'TABELA_LEITOS';
END;

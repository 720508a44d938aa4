-- Beds change state when one is added, switched off or removed.
-- The bed board of every workstation refreshes on TABELA_LEITOS.
CREATE OR ALTER TRIGGER TR_INT_LEITO_EVENTO FOR INT_LEITO
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 100
AS
BEGIN
    POST_EVENT 'TABELA_LEITOS';
END;

-- Every definition statement moves the schema's change count (see
-- INT_ESQUEMA_VERSAO), in the transaction that makes the change: the new
-- count is seen with the change, never before it commits.
CREATE TRIGGER TR_ESQUEMA_ALTERADO AFTER ANY DDL STATEMENT
AS
BEGIN
    UPDATE INT_ESQUEMA_VERSAO SET NR_ALTERACOES = NR_ALTERACOES + 1 WHERE CHAVE = 1;
END;

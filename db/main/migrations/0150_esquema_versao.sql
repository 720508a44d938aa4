-- How many times the schema changed: every definition statement (a table,
-- a column, a procedure, a sequence) moves the count in its own transaction.
-- A workstation keeps its prepared statements from one transaction to the
-- next only while the count it read when it prepared them stands: a table
-- or routine changed by another workstation (a migration, a new version) is
-- prepared again, with its new columns.
CREATE TABLE INT_ESQUEMA_VERSAO (
    CHAVE               INTEGER NOT NULL,
    NR_ALTERACOES       BIGINT NOT NULL,
    CONSTRAINT PK_INT_ESQUEMA_VERSAO PRIMARY KEY (CHAVE)
);
INSERT INTO INT_ESQUEMA_VERSAO (CHAVE, NR_ALTERACOES) VALUES (1, 0);

-- Patient searches from the start of the name ignore case and accents
-- ("jose" finds "JOSÉ"); this index serves that comparison as the old
-- UPPER(NOME) index served the case-only one.
CREATE INDEX IX_CLIENTES_NOME_AI ON CLIENTES COMPUTED BY (NOME COLLATE UNICODE_CI_AI);

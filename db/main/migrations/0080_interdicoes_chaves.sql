-- Interdiction rows take every key from GEN_INT_INTERDICOES_ID. Rows written
-- before may carry keys numbered past the generator (the highest key plus
-- one): the generator starts after them so that no new key meets an old one.
EXECUTE BLOCK AS
DECLARE VARIABLE MAIOR BIGINT;
BEGIN
    SELECT COALESCE(MAX(CD_INTERDICOES), 0) FROM INT_INTERDICOES INTO :MAIOR;
    IF (MAIOR > GEN_ID(GEN_INT_INTERDICOES_ID, 0)) THEN
        MAIOR = GEN_ID(GEN_INT_INTERDICOES_ID, MAIOR - GEN_ID(GEN_INT_INTERDICOES_ID, 0));
END;

-- A room or a sector is interdicted at a moment when one of its rows began
-- by then and had not ended: the bed map asks that of every bed it lists.
-- IX_INTERDICOES_ITEM leads with VALOR2, which those rows do not use, so
-- without this index the lookup also walked IX_INTERDICOES_INICIO over every
-- interdiction begun before the moment.
CREATE INDEX IX_INTERDICOES_TIPO_VALOR1 ON INT_INTERDICOES (TIPO, VALOR1, DT_INICIO);

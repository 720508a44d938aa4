-- The hospital's monthly and yearly statistics, generated in advance: one
-- set of rows per year and month (INT_EST_MENSAL) and per year
-- (INT_EST_ANUAL), each row one item of one indicator. A period is
-- rewritten by deleting its rows and inserting the new ones in one
-- transaction; the indexes keep both a period's deletion and the yearly
-- aggregation to the rows of that period.
CREATE TABLE INT_EST_MENSAL (
    ANO                 INTEGER NOT NULL,
    MES                 INTEGER NOT NULL,
    CD_TP_RELATORIO     INTEGER NOT NULL,
    NM_TP_RELATORIO     VARCHAR(120),
    CD_ITEM_NIVEL_1     INTEGER,
    NM_ITEM_NIVEL_1     VARCHAR(100),
    CD_ITEM_NIVEL_2     INTEGER,
    NM_ITEM_NIVEL_2     VARCHAR(100),
    CD_ITEM_NIVEL_3     INTEGER,
    NM_ITEM_NIVEL_3     VARCHAR(100),
    QUANTIDADE          DOUBLE PRECISION,
    PERCENTUAL          DOUBLE PRECISION,
    MEDIA               DOUBLE PRECISION,
    QT_TOTAL_ITEM       DOUBLE PRECISION,
    PERC_REF_TOTAL_ITEM DOUBLE PRECISION,
    CONSTRAINT CK_EST_MENSAL_MES CHECK (MES BETWEEN 1 AND 12)
);
CREATE INDEX IX_EST_MENSAL_PERIODO ON INT_EST_MENSAL (ANO, MES, CD_TP_RELATORIO);
CREATE INDEX IX_EST_MENSAL_ANO_TIPO ON INT_EST_MENSAL (ANO, CD_TP_RELATORIO);

CREATE TABLE INT_EST_ANUAL (
    ANO                 INTEGER NOT NULL,
    CD_TP_RELATORIO     INTEGER NOT NULL,
    NM_TP_RELATORIO     VARCHAR(120),
    CD_ITEM_NIVEL_1     INTEGER,
    NM_ITEM_NIVEL_1     VARCHAR(100),
    CD_ITEM_NIVEL_2     INTEGER,
    NM_ITEM_NIVEL_2     VARCHAR(100),
    CD_ITEM_NIVEL_3     INTEGER,
    NM_ITEM_NIVEL_3     VARCHAR(100),
    QUANTIDADE          DOUBLE PRECISION,
    PERCENTUAL          DOUBLE PRECISION,
    MEDIA               DOUBLE PRECISION,
    QT_TOTAL_ITEM       DOUBLE PRECISION,
    PERC_REF_TOTAL_ITEM DOUBLE PRECISION
);
CREATE INDEX IX_EST_ANUAL_ANO ON INT_EST_ANUAL (ANO, CD_TP_RELATORIO);

-- Births of a period (the statistics read them by date).
CREATE INDEX IX_PARTOS_NASCIMENTO ON INT_PARTOS (DT_NASCIMENTO);

-- A statistics procedure asked for a breakdown it does not know.
CREATE EXCEPTION EX_CORVALIS_ESTATISTICA 'Pedido de estatística inválido';

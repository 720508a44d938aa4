-- The day-by-day status of every bed, rebuilt on demand over a chosen
-- period (PP_INT_SUM_SETOR_QUARTO_LEITO): one row per day and bed.
CREATE TABLE INT_SUM_SETOR_QUARTO_LEITO (
    ANO                 SMALLINT NOT NULL,
    MES                 SMALLINT NOT NULL,
    DIA                 SMALLINT NOT NULL,
    CD_SETOR            INTEGER,
    CD_ESPECIALIDADE    INTEGER,
    CD_TIPO_QUARTO      INTEGER,
    CD_QUARTO           INTEGER NOT NULL,
    CD_LEITO            INTEGER NOT NULL,
    STATUS              VARCHAR(20) NOT NULL,
    CONSTRAINT PK_INT_SUM_SETOR_QUARTO_LEITO PRIMARY KEY (ANO, MES, DIA, CD_QUARTO, CD_LEITO)
);

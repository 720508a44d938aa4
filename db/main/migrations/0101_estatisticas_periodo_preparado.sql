-- The patient-days and bed-days of one period, computed once and read by
-- every statistics procedure while a month is generated (about twenty of
-- them read the same rows). The rows belong to the connection that prepared
-- them and vanish with it; PP_INT_EST_PREPARA_PERIODO fills them and
-- PP_INT_EST_LIBERA_PERIODO clears them. PP_INT_EST_PACIENTES_DIA and
-- PP_INT_EST_LEITOS_DIA answer from them only for the very period prepared,
-- and compute the rows otherwise.
CREATE GLOBAL TEMPORARY TABLE INT_EST_PERIODO_PREPARADO (
    DT_INICIAL          TIMESTAMP NOT NULL,
    DT_FINAL            TIMESTAMP NOT NULL
) ON COMMIT PRESERVE ROWS;

CREATE GLOBAL TEMPORARY TABLE INT_EST_PACIENTES_DIA_TMP (
    DATA                DATE,
    CD_INTERNAMENTO     INTEGER,
    CD_CONVENIO         INTEGER,
    TP_CONVENIO         VARCHAR(1),
    CD_ESPECIALIDADE    INTEGER,
    CD_MEDICO           INTEGER,
    CD_SETOR            INTEGER,
    CD_QUARTO           INTEGER,
    CD_LEITO            INTEGER,
    CD_TIPO_APOSENTO    INTEGER
) ON COMMIT PRESERVE ROWS;

CREATE GLOBAL TEMPORARY TABLE INT_EST_LEITOS_DIA_TMP (
    DATA                DATE,
    CD_QUARTO           INTEGER,
    CD_LEITO            INTEGER,
    CD_SETOR            INTEGER,
    CD_ESPECIALIDADE    INTEGER,
    CD_TIPO_APOSENTO    INTEGER,
    FL_INTERDITADO      INTEGER
) ON COMMIT PRESERVE ROWS;

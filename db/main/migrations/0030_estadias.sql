-- The record of stays: one row for each interval during which an admission
-- holds a bed, from the moment it enters the bed (admission, transfer or
-- return) to the moment it leaves it (next transfer, discharge,
-- cancellation), DT_FIM empty while it is still there. It is derived from
-- the admission, its room-and-bed movements and its discharge and return
-- events (PP_INT_GRAVA_ESTADIAS), written by every operation that changes
-- them in the same transaction, and holds no empty interval.
--
-- The operations lock the bed (and the patient) and refuse any interval
-- that overlaps another on the same bed or of the same patient, so on a bed
-- the interval in force at a moment is the one that began last before it:
-- one probe of IX_ESTADIA_LEITO, however long the history.
CREATE TABLE INT_INTERNAMENTOS_ESTADIA (
    CD_INTERNAMENTO     INTEGER NOT NULL,
    DT_INICIO           TIMESTAMP NOT NULL,
    DT_FIM              TIMESTAMP,
    CD_PACIENTE         INTEGER NOT NULL,
    CD_QUARTO           INTEGER NOT NULL,
    CD_LEITO            INTEGER NOT NULL,
    CONSTRAINT PK_INT_INTERNAMENTOS_ESTADIA PRIMARY KEY (CD_INTERNAMENTO, DT_INICIO),
    CONSTRAINT FK_ESTADIA_INTERNAMENTO FOREIGN KEY (CD_INTERNAMENTO)
        REFERENCES INT_INTERNAMENTOS (CD_INTERNAMENTO) ON DELETE CASCADE,
    CONSTRAINT CK_ESTADIA_PERIODO CHECK (DT_FIM IS NULL OR DT_FIM > DT_INICIO)
);
CREATE DESCENDING INDEX IX_ESTADIA_LEITO ON INT_INTERNAMENTOS_ESTADIA (CD_QUARTO, CD_LEITO, DT_INICIO);
CREATE DESCENDING INDEX IX_ESTADIA_PACIENTE ON INT_INTERNAMENTOS_ESTADIA (CD_PACIENTE, DT_INICIO);

-- An admission's latest discharge or return event: the latest DT_ALTA, then
-- the highest key.
CREATE DESCENDING INDEX IX_ALTAS_INTERNAMENTO_MOMENTO ON INT_ALTAS (CD_INTERNAMENTO, DT_ALTA, CD_ALTA);

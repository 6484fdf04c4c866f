/* Currencies of the common database. Sign-in fills the presentation-currency
   choice of the report filters from them: quoted currencies
   (ON_NOTEERITUD > 0) first. */
CREATE TABLE VALUUTAD (
  VAL_KOOD          CHAR(3) NOT NULL,
  NIMI              VARCHAR(60),
  FIX_KURSS         DOUBLE PRECISION,
  ON_NOTEERITUD     SMALLINT DEFAULT 0 NOT NULL,
  KASUTUSES_ALATES  DATE,
  KASUTUSES_KUNI    DATE,
  /* The cash rounding step: the company's currency list takes a currency
     from here with the same columns as the company's VALUUTAD. */
  YMARDUSTAPSUSSULA NUMERIC(4,3) DEFAULT 0.05 NOT NULL,
  CONSTRAINT PK_VALUUTAD PRIMARY KEY (VAL_KOOD)
);

/* Every signed-in user reads them; the register is the administrator's. */
GRANT ALL ON VALUUTAD TO ROLE ADMINN;
GRANT SELECT ON VALUUTAD TO ROLE ACCOUNTANT;

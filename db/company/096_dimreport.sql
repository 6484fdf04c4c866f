/* Company database: the dimension reports. Their head query reads every
   valid row up to the period's end once; the breakdowns and the entry rows
   of a chosen value, asked again whenever the user moves to another value,
   find that value's rows through an index on the dimension and the entry
   date instead of reading the whole journal. The cash-flow class has one
   already (the foreign key of RVK_ID). Each ends with the row's own key:
   most rows have no value of a dimension, and the rows of no value and one
   date would be one long run of equal keys, walked at each row written. */

CREATE INDEX KANDE_READ_DIM_KM_IDX ON KANDE_READ (KM_KOOD, KANDE_KUUP, REA_ID);
CREATE INDEX KANDE_READ_DIM_LEPING_IDX ON KANDE_READ (LEPING_ID, KANDE_KUUP, REA_ID);
CREATE INDEX KANDE_READ_DIM_PROJEKT_IDX ON KANDE_READ (PROJEKT_ID, KANDE_KUUP, REA_ID);
CREATE INDEX KANDE_READ_DIM_PVK_IDX ON KANDE_READ (PVK_KOOD, KANDE_KUUP, REA_ID);
CREATE INDEX KANDE_READ_DIM_RIIK_IDX ON KANDE_READ (RIIGI_KOOD, KANDE_KUUP, REA_ID);
CREATE INDEX KANDE_READ_DIM_OMAKAPIT_IDX ON KANDE_READ (OMAKAPIT_KOOD, KANDE_KUUP, REA_ID);
CREATE INDEX KANDE_READ_DIM_OBJKL_IDX ON KANDE_READ (OBJKL_KOOD, KANDE_KUUP, REA_ID);
CREATE INDEX KANDE_READ_DIM_TEGEVUSALA_IDX ON KANDE_READ (TEGEVUSALA_KOOD, KANDE_KUUP, REA_ID);
CREATE INDEX KANDE_READ_DIM_EMTAK_IDX ON KANDE_READ (EMTAK_KOOD, KANDE_KUUP, REA_ID);
CREATE INDEX KANDE_READ_DIM_MM_IDX ON KANDE_READ (MM_KOOD, KANDE_KUUP, REA_ID);
